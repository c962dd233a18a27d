#include "engine/core/handle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

namespace md {
namespace {

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? readable.get() : name;
}

// The function a return address lies in, by the symbols the program exports (debug builds link
// with -rdynamic for this); for a function that is not exported (a static one), the file and
// offset, which `addr2line -f -e FILE OFFSET` turns into a name and a line.
std::string functionAt(void* address) {
    Dl_info info{};
    void* entry = nullptr;  // the symbol's ELF record, for its size
    if (!dladdr1(address, &info, &entry, RTLD_DL_SYMENT)) return "?";
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    auto at = reinterpret_cast<uintptr_t>(address);
    auto start = reinterpret_cast<uintptr_t>(info.dli_saddr);
    if (info.dli_sname && symbol && at >= start && at < start + symbol->st_size) return demangled(info.dli_sname);
    char text[64];
    std::snprintf(text, sizeof text, "+0x%zx", static_cast<size_t>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
    return std::string(info.dli_fname ? info.dli_fname : "?") + text;
}

bool isHandleCode(const std::string& function) {
    return function.rfind("md::Handle<", 0) == 0 || function.rfind("md::emptyHandleDereferenced", 0) == 0;
}

}  // namespace

void release(Anchor* a) {
    if (a && --a->refs == 0) delete a;
}

void emptyHandleDereferenced(const std::type_info& type) {
    constexpr int kFrames = 12;
    void* frames[kFrames];
    int count = backtrace(frames, kFrames);
    std::string where;
    int shown = 0;
    for (int i = 1; i < count && shown < 3; ++i) {
        // A return address; the call itself is the byte before it (after a call that does not
        // return, the address may already be the next function's).
        std::string function = functionAt(static_cast<char*>(frames[i]) - 1);
        if (isHandleCode(function)) continue;
        where += shown++ == 0 ? " in " : ", called from ";
        where += function;
    }
    std::fprintf(stderr, "missiondrive: an empty Handle<%s> was dereferenced%s\n", demangled(type.name()).c_str(),
                 where.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace md
