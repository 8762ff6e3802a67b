// Keeps the toolkit's notes about the desktop session off a planner's terminal.
#include "platform/toolkit_notes.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace forecast::platform {

namespace {

QtMessageHandler previousHandler = nullptr;

void DropRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt falls back to a private folder of its own, which serves: nothing to act on.
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (previousHandler != nullptr) {
    previousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

}  // namespace

void KeepToolkitNotesQuiet() { previousHandler = qInstallMessageHandler(DropRuntimeFolderNote); }

}  // namespace forecast::platform
