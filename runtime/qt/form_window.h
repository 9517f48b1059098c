#pragma once
#include <QElapsedTimer>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "definition/window_definition.h"
#include "window_manager_frame.h"

namespace form {

// The system's default GUI font: what a window or control without a font of
// its own shows its texts in, and the face a font without a face name gets.
QFont default_gui_font();

// A top-level window built from a definition: fixed outer size, frame and
// caption included, centred when first shown.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(const WindowDefinition& definition);
  ~FormWindow() override;

  const WindowDefinition& definition() const { return definition_; }
  bool painted() const { return painted_; }

  // Shows and activates the window at its outer size, centred on the primary screen.
  void show_at_start();

  // The outer rectangle's top-left where the window is centred on the primary screen.
  QPoint centred_position() const;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QMargins frame() const;
  QMargins frame_at_mapping() const;
  QSize client_size(const QMargins& frame) const;
  void fit_client_to_frame(const QMargins& frame);
  void keep_to_frame_soon();
  void keep_to_frame();
  void correct(const QMargins& frame);
  void remember_focus();
  void return_focus();

  const WindowDefinition& definition_;
  QPoint outer_top_left_;  // where the outer rectangle belongs
  QMargins margins_;       // the frame the client area was last fitted to
  bool placed_ = false;        // fitted once, before mapping
  bool settled_ = false;       // checked against the real frame once mapped
  bool away_ = false;          // in a state of the window manager's own since
  bool keep_pending_ = false;
  QElapsedTimer frame_asked_;  // invalid when the window manager takes no such question
  QElapsedTimer correcting_since_;
  int corrections_ = 0;  // since then
  bool correction_put_off_ = false;
  // Corrections left before a place other than the wanted one counts as the user's move.
  static constexpr int homing_tries = 3;
  int homing_ = 0;
  bool fitting_ = false;
  bool painted_ = false;
  QPoint last_reported_position_;
  QPointer<QWidget> remembered_;
  std::unique_ptr<FrameWatch> watch_;
};

}  // namespace form
