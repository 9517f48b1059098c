// The rules the start-up applies to its surroundings: what it says when no
// display platform starts, and which session bus it lets Qt use.
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "process_environment.h"

namespace {

// Checks the message form::platform_failure builds from three environment values and the address
// form::session_bus_address gives for a runtime directory. Both take C strings in which null means
// that the value is absent, so this helper turns a null array into a null pointer and keeps an
// empty one as an empty string. The values go in as arguments, and the process environment stays
// as it is. The bus rows need real file-system entries, made in a temporary folder that goes away
// with each run of the slot.
const char* or_null(const QByteArray& value) { return value.isNull() ? nullptr : value.constData(); }

// A listening unix socket at path, as a bus daemon leaves one.
bool make_socket(const QByteArray& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  // Zeroed first, so the path copied in below is followed by a terminating zero.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, because the terminating zero needs a byte.
  if (fd < 0 || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.constData(), path.size());
  // bind creates the socket's entry in the file system. Closing the descriptor does not remove it,
  // so the path still shows a socket afterwards.
  const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return made;
}

}  // namespace

class ProcessEnvironmentTest : public QObject {
  Q_OBJECT

 private slots:
  void platform_failure_data() {
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("x_display");
    QTest::addColumn<QByteArray>("wayland_display");
    QTest::addColumn<QString>("line");
    // A default-made array is null, whereas QByteArray("") is empty but not null; the first two
    // rows differ only in this.
    const QByteArray unset;
    // row                                   QT_QPA_PLATFORM  DISPLAY  WAYLAND_DISPLAY
    QTest::newRow("no display at all") << unset << unset << unset << "no display: DISPLAY is not set";
    QTest::newRow("DISPLAY empty") << unset << QByteArray("") << unset << "no display: DISPLAY is not set";
    QTest::newRow("a display nobody serves") << unset << QByteArray(":97") << unset
                                             << "cannot open display \":97\"";
    // A platform chosen by name decides which display is reported, even with a Wayland display
    // given.
    QTest::newRow("X asked for by name") << QByteArray("xcb") << QByteArray(":97") << QByteArray("wayland-1")
                                         << "cannot open display \":97\"";
    // The options after the colon do not stop this from counting as X.
    QTest::newRow("X with options") << QByteArray("xcb:nomitshm") << unset << unset
                                    << "no display: DISPLAY is not set";
    QTest::newRow("a platform Qt lacks") << QByteArray("nonesuch") << QByteArray(":0") << unset
                                         << "cannot start the display platform \"nonesuch\"";
    QTest::newRow("a platform with options") << QByteArray("vnc:size=800x600") << unset << unset
                                             << "cannot start the display platform \"vnc:size=800x600\"";
    QTest::newRow("Wayland, its display named") << QByteArray("wayland") << QByteArray(":0")
                                                << QByteArray("wayland-7")
                                                << "cannot open Wayland display \"wayland-7\"";
    // The variant name counts as Wayland, and wayland-0 is the name reported when no display is
    // given.
    QTest::newRow("Wayland, its default display") << QByteArray("wayland-egl") << unset << unset
                                                  << "cannot open Wayland display \"wayland-0\"";
    // The first platform in the list decides the message, although an X display is given as well.
    QTest::newRow("Wayland first, X after") << QByteArray("wayland;xcb") << QByteArray(":0") << unset
                                            << "cannot open Wayland display \"wayland-0\"";
  }

  void platform_failure() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, x_display);
    QFETCH(QByteArray, wayland_display);
    QFETCH(QString, line);
    const std::string got = form::platform_failure(or_null(platform), or_null(x_display), or_null(wayland_display));
    QCOMPARE(QString::fromStdString(got), line);
  }

  void session_bus_address_data() {
    QTest::addColumn<QString>("folder");  // under a private temporary folder
    QTest::addColumn<QString>("bus");     // what stands at folder/bus
    QTest::addColumn<QString>("address");
    QTest::newRow("the session's socket") << "run" << "socket" << "unix:path=%1/run/bus";
    // Every byte that needs it is escaped separately, so é, two bytes in UTF-8, becomes %c3%a9.
    QTest::newRow("a name the address escapes") << "a b,c=d;é" << "socket"
                                                << "unix:path=%1/a%20b%2cc%3dd%3b%c3%a9/bus";
    QTest::newRow("no socket") << "run" << "nothing" << "disabled:";
    QTest::newRow("a plain file where the socket would be") << "run" << "file" << "disabled:";
    QTest::newRow("a folder where the socket would be") << "run" << "folder" << "disabled:";
    QTest::newRow("no runtime directory") << "" << "nothing" << "disabled:";
  }

  void session_bus_address() {
    QFETCH(QString, folder);
    QFETCH(QString, bus);
    QFETCH(QString, address);
    // Socket paths are short: a temporary folder straight under /tmp.
    QTemporaryDir top(QStringLiteral("/tmp/bus-XXXXXX"));
    QVERIFY(top.isValid());
    QByteArray directory;
    if (!folder.isEmpty()) {
      directory = (top.path() + QLatin1Char('/') + folder).toUtf8();
      QVERIFY(mkdir(directory.constData(), 0700) == 0);
      const QByteArray at = directory + "/bus";
      if (bus == "socket") QVERIFY(make_socket(at));
      // Opening for writing creates the file, and the temporary QFile closes it at the end of the
      // statement.
      if (bus == "file") QVERIFY(QFile(QString::fromUtf8(at)).open(QIODevice::WriteOnly));
      if (bus == "folder") QVERIFY(mkdir(at.constData(), 0700) == 0);
    }
    // The row without a folder passes null, as for a variable that is not set.
    const std::string got = form::session_bus_address(directory.isEmpty() ? nullptr : directory.constData());
    // Only %1 is replaced, so escapes such as %20 stay as they are. The temporary path holds
    // nothing that needs escaping and can go in unchanged.
    QCOMPARE(QString::fromStdString(got), QString(address).replace(QLatin1String("%1"), top.path()));
  }
};

QTEST_GUILESS_MAIN(ProcessEnvironmentTest)
#include "process_environment_test.moc"
