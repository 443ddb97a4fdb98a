/*
 * Supplies the texts for reporting errors: the class name of a caught exception and the user's
 * sentence for a known database fault. Both are plain lookups that keep no state.
 */
#include "core/errors.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

QString ErrorClassName(const std::exception& error)
{
    // std::exception is polymorphic, so typeid yields the thrown object's real class even through
    // a base reference.
    const char* raw = typeid(error).name();
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete. If it fails, the raw name is used below.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                           std::free);
    if (status == 0 && demangled)
        return QString::fromLatin1(demangled.get());
#endif
    // Other compilers name the type in plain words: "class DbError".
    QString name = QString::fromLatin1(raw);
    for (const QLatin1String prefix : {QLatin1String("class "), QLatin1String("struct ")})
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    return name;
}

QString DbFaultText(DbFault fault)
{
    // With no default case, compilers can warn when a new fault lacks a sentence. None falls
    // through to the empty string.
    switch (fault) {
    case DbFault::None:
        break;
    case DbFault::Locked:
        return QStringLiteral("另一个工作站正在使用数据库,等待超时.请稍后再试.");
    case DbFault::ReadOnly:
        return QStringLiteral("数据库为只读,无法保存.");
    case DbFault::DiskFull:
        return QStringLiteral("数据库所在的磁盘已满,无法保存.请清理磁盘空间后再试.");
    case DbFault::UniqueKey:
        return QStringLiteral("要保存的记录与已有的记录重复,未能保存.请重试.");
    case DbFault::LostConnection:
        return QStringLiteral("与数据库的连接已断开.请检查网络和数据库服务器后再试.");
    case DbFault::MissingTable:
        return QStringLiteral("数据库缺少本系统需要的表或字段.请升级数据库或重新创建.");
    }
    return {};
}
