#pragma once
// Readable class names for logs and object names ("GameController", not a mangled name).
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

template <class T>
const std::string& TypeName() {
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string n = (status == 0 && d) ? d.get() : typeid(T).name();
        // Drop namespaces and template arguments: the class's own name is what we show.
        if (auto lt = n.find('<'); lt != std::string::npos) n = n.substr(0, lt);
        if (auto colon = n.rfind("::"); colon != std::string::npos) n = n.substr(colon + 2);
        return n;
    }();
    return name;
}
