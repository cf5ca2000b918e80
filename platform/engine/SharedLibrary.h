#pragma once
#include <string>

namespace yr {

// A shared library opened at run time (for libraries only a rarely used path needs, so that
// start-up neither maps nor binds them). Closed with the object.
class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens `soname`; false (with error() set) when it cannot be loaded.
    bool open(const std::string& soname);
    bool isOpen() const { return handle_ != nullptr; }
    void close();

    // Resolves every symbol into its pointer: `lib.bind(ptr, "name", ...)`. False, with error()
    // naming the first missing one, when any is absent (the pointers already set stay set).
    template <typename... Rest>
    bool bind(Rest&&... rest) {
        return bindEach(rest...);
    }
    const std::string& error() const { return error_; }

  private:
    void* symbol(const char* name);
    bool bindEach() { return true; }
    template <typename F, typename... Rest>
    bool bindEach(F*& fn, const char* name, Rest&&... rest) {
        void* p = symbol(name);
        if (!p) return false;
        fn = reinterpret_cast<F*>(p);
        return bindEach(rest...);
    }

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace yr
