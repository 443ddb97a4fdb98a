#include "core/errors.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

QString ErrorClassName(const std::exception& error)
{
    const char* raw = typeid(error).name();
#if defined(__GNUG__)
    int status = 0;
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
