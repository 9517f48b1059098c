"""Where the desktop looks for the program's files, relative to the install prefix."""

HICOLOR_SIZES = [16, 22, 24, 32, 48, 64, 96, 128, 256]


def icon_files(app_id, datadir):
    files = {"%s/icons/hicolor/%dx%d/apps/%s.png" % (datadir, n, n, app_id): n for n in HICOLOR_SIZES}
    files["%s/icons/hicolor/scalable/apps/%s.svg" % (datadir, app_id)] = None
    return files


def expected_files(app_id, bindir, datadir, program):
    files = set(icon_files(app_id, datadir))
    files.add("%s/applications/%s.desktop" % (datadir, app_id))
    files.add("%s/metainfo/%s.metainfo.xml" % (datadir, app_id))
    if program:
        files.add("%s/%s" % (bindir, program))
    return files
