#pragma once
#include <QString>

class QWidget;

// The files the exchange windows ask for, open and ship. Every file dialog
// of these windows is asked through AskFileName.
namespace ExchangeFiles {
enum class Mode { Open, Save };

// The file dialog (through the modal hook); empty when cancelled. filter is
// in Qt's form ("文本文件(*.txt)"), start the name or folder shown first.
QString AskFileName(QWidget* parent, Mode mode, const QString& filter, const QString& defaultSuffix,
                    const QString& start);

// Opens the file with the desktop's application for its type; false when
// none would.
bool OpenWithDesktop(const QString& path);

// A workbook shipped with the program ("house.xls"): in the install's share
// folder, else the build tree's; the install path when neither holds it.
QString SamplePath(const QString& fileName);
}  // namespace ExchangeFiles
