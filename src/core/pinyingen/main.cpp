// pinyingen READINGS OUT.cpp: the pinyin initials table from the Unicode Han
// database's readings file (plain text; "-" reads standard input).
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "core/pinyinreadings.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pinyingen READINGS|- OUT.cpp\n");
        return 2;
    }
    QFile in;
    const QString inName = QString::fromLocal8Bit(argv[1]);
    const bool ok = inName == QLatin1String("-") ? in.open(stdin, QIODevice::ReadOnly)
                                                 : (in.setFileName(inName), in.open(QIODevice::ReadOnly));
    if (!ok) {
        std::fprintf(stderr, "pinyingen: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream stream(&in);
    const auto table = PinyinReadings::Parse(stream);
    // Fewer characters than the CJK block holds means a wrong or truncated file.
    if (table.size() < 20000) {
        std::fprintf(stderr, "pinyingen: only %zu characters with readings in %s\n", table.size(), argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(PinyinReadings::TableSource(table)) < 0) {
        std::fprintf(stderr, "pinyingen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
