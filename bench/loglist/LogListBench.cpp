// Measures the log list over a run that logs a million entries: filling the
// log, showing it (one Reload and the first paint), showing it as a run
// grows it (SyncRows and a paint per batch), and copying it; with the
// resident memory of the log and the peak of the whole process.
//
//   valtrin-loglist-bench [rows]      (default 1000000; no display needed)

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/RenameLog.h"
#include "ui/qt/loglist/QtLogListBox.h"
#include "ui/window/LogList.h"

namespace {

// Resident and peak resident memory of the process, in MiB.
double StatusMiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}
double Rss() { return StatusMiB("VmRSS:"); }
double PeakRss() { return StatusMiB("VmHWM:"); }

// Paths as a photo, music and document collection gives them: mostly files,
// a directory now and then, a rare failure.
void FillLog(TRenameLog& log, int rows) {
  static const char16_t* const folders[] = {
      u"/home/jana/Fotky/2019/Dovolená Šumava/",
      u"/home/jana/Hudba/Žlutý pes/Live v Lucerně/",
      u"/home/jana/Dokumenty/Účetnictví 2021/Přijaté faktury/",
      u"/home/jana/Фото/Москва 2018/",
      u"/home/jana/Fotky/2022/Svatba Kříženeckých/Obřad/",
  };
  std::u16string path;
  for (int i = 0; i < rows; ++i) {
    path = folders[i % 5];
    const std::string number = std::to_string(100000 + i);
    path.append(u"IMG_");
    path.append(number.begin(), number.end());
    path.append(u" úprava.JPG");
    const TLogKind kind = i % 50 == 0 ? lkDirRenamed : i % 997 == 0 ? lkFailed : lkFileRenamed;
    log.Append(path, kind);
  }
}

double Ms(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;

  TRenameLog log;
  QWidget form;
  form.resize(530, 480);
  auto* list = new TLogListBox(log, &form);
  list->setGeometry(8, 359, 377, 84);
  form.show();
  QApplication::processEvents();
  list->viewport()->grab();
  const double rssEmpty = Rss();

  QElapsedTimer timer;
  timer.start();
  FillLog(log, rows);
  const double fillMs = Ms(timer);
  const double rssLog = Rss();

  timer.restart();
  list->Reload();
  const double reloadMs = Ms(timer);
  // The list lays out its rows when the event loop next runs, then paints.
  timer.restart();
  QApplication::processEvents();
  list->viewport()->grab();
  const double paintMs = Ms(timer);
  const double rssShown = Rss();
  const double peakShown = PeakRss();

  // Scrolled to the end, as a user looks for the failures there.
  timer.restart();
  list->scrollToBottom();
  list->viewport()->grab();
  const double endMs = Ms(timer);

  timer.restart();
  // What the window does on the list's copy request.
  QGuiApplication::clipboard()->setText(QString::fromStdU16String(LogClipboardText(log)));
  const double copyMs = Ms(timer);
  const double peakCopied = PeakRss();

  // The same rows arriving as a run logs them: the window shows the rows
  // gained about every 100 ms, here one batch of 10,000 rows each time.
  log.Clear();
  list->Reload();
  const int batch = 10000;
  double syncMs = 0, slowestSyncMs = 0;
  int batches = 0;
  for (int done = 0; done < rows; done += batch) {
    FillLog(log, std::min(batch, rows - done));
    timer.restart();
    list->SyncRows();
    QApplication::processEvents();
    list->viewport()->grab();
    const double ms = Ms(timer);
    syncMs += ms;
    slowestSyncMs = std::max(slowestSyncMs, ms);
    ++batches;
  }

  std::printf("rows                         %d\n", rows);
  std::printf("fill the log                 %8.1f ms\n", fillMs);
  std::printf("Reload                       %8.1f ms\n", reloadMs);
  std::printf("first paint                  %8.1f ms\n", paintMs);
  std::printf("scroll to the end and paint  %8.1f ms\n", endMs);
  std::printf("copy to the clipboard        %8.1f ms\n", copyMs);
  std::printf("run: %d x SyncRows+paint    %8.1f ms in all, slowest %.1f ms\n", batches, syncMs,
              slowestSyncMs);
  std::printf("resident, empty list         %8.1f MiB\n", rssEmpty);
  std::printf("the log alone                %8.1f MiB\n", rssLog - rssEmpty);
  std::printf("the list over it (shown)     %8.1f MiB\n", rssShown - rssLog);
  std::printf("peak resident, shown         %8.1f MiB\n", peakShown);
  std::printf("peak resident, after copying %8.1f MiB\n", peakCopied);
  return 0;
}
