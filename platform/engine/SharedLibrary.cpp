/*
 * Holds one dlopen handle and releases it on destruction; pointers obtained through bind() must
 * not be used after close().
 */
#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

namespace yr {

SharedLibrary::~SharedLibrary() {
    close();
}

bool SharedLibrary::open(const std::string& soname) {
    // While a library is open, another name is ignored and the call still succeeds; close() has to
    // come first to switch.
    if (handle_) return true;
    handle_ = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = ::dlerror();
        error_ = e ? e : "cannot open " + soname;
        return false;
    }
    return true;
}

void SharedLibrary::close() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) {
        error_ = std::string("no library open for ") + name;
        return nullptr;
    }
    ::dlerror();
    void* p = ::dlsym(handle_, name);
    if (!p) error_ = std::string("missing symbol ") + name;
    return p;
}

}  // namespace yr
