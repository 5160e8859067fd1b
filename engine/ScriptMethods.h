#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Methods a class offers to scenario scripts (`call Class.Method ARG...`): chiefly the ones only the
// outside world calls (a store's answer, a platform interface), which no button reaches. A class
// registers them once, in its .cpp:
//
//   static const engine::ScriptMethods kestrovaMethods("Kestrova", [](engine::ScriptMethods::Table& t) {
//       t.Add("ShowRateUsDialog", &Kestrova::ShowRateUsDialog);  // on the live Kestrova::Instance
//       t.AddStatic("Reset", &Kestrova::Reset);                  // a static function
//   });
//
// Parameters and results may be integers, floats, bools or strings; a void method returns null.
class ScriptMethods {
  public:
    using Json = nlohmann::json;
    enum class ArgType { Int, Long, Float, Bool, String };  // Int: 32 bits, Long: 64
    struct Method {
        std::vector<ArgType> params;
        // Arguments already checked against `params`. False with `error` set when the call cannot be
        // made (no live Instance).
        std::function<bool(const std::vector<Json>& args, Json& result, std::string& error)> invoke;
    };

    class Table {
      public:
        explicit Table(std::map<std::string, Method>& methods) : methods_(methods) {}
        // A member function, called on the class's live `Instance` (or `instance`).
        template <class C, class R, class... A>
        void Add(const char* name, R (C::*fn)(A...)) {
            AddMember(name,
                      std::function<R(C&, A...)>([fn](C& self, A... a) -> R { return (self.*fn)(a...); }));
        }
        template <class C, class R, class... A>
        void Add(const char* name, R (C::*fn)(A...) const) {
            AddMember(name,
                      std::function<R(C&, A...)>([fn](C& self, A... a) -> R { return (self.*fn)(a...); }));
        }
        template <class R, class... A>
        void AddStatic(const char* name, R (*fn)(A...)) {
            Method m{{TypeOf<A>()...}, [fn](const std::vector<Json>& args, Json& result, std::string&) {
                         result = Apply<R, A...>(fn, args, std::index_sequence_for<A...>{});
                         return true;
                     }};
            methods_[name] = std::move(m);
        }

      private:
        template <class C, class R, class... A>
        void AddMember(const char* name, std::function<R(C&, A...)> call) {
            Method m{
                {TypeOf<A>()...},
                [call = std::move(call)](const std::vector<Json>& args, Json& result, std::string& error) {
                    C* self = LiveInstance<C>();
                    if (!self) {
                        error = "there is no live Instance";
                        return false;
                    }
                    auto bound = [&](A... a) -> R { return call(*self, a...); };
                    result = Apply<R, A...>(bound, args, std::index_sequence_for<A...>{});
                    return true;
                }};
            methods_[name] = std::move(m);
        }
        std::map<std::string, Method>& methods_;
    };

    // Registers the methods of `cls` that `describe` adds (at static initialisation).
    ScriptMethods(const char* cls, void (*describe)(Table&));

    static bool HasClass(const std::string& cls);
    // Null when the class or method is not registered.
    static const Method* Find(const std::string& cls, const std::string& method);
    static std::vector<std::string> MethodNames(const std::string& cls);
    // Checks the arguments' number and types, then calls. False with `error` set (without the
    // "Class.Method" prefix) on an unknown class or method, a wrong argument or no live Instance.
    static bool Call(const std::string& cls, const std::string& method, const std::vector<Json>& args,
                     Json& result, std::string& error);
    static const char* TypeName(ArgType type);

  private:
    template <class T>
    static constexpr ArgType TypeOf() {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>)
            return ArgType::Bool;
        else if constexpr (std::is_integral_v<D>)
            return ArgType::Int;
        else if constexpr (std::is_floating_point_v<D>)
            return ArgType::Float;
        else {
            static_assert(std::is_same_v<D, std::string>,
                          "script methods take ints, floats, bools or strings");
            return ArgType::String;
        }
    }
    template <class C>
    static C* LiveInstance() {
        if constexpr (requires { C::Instance.get(); })
            return C::Instance.get();
        else
            return C::instance.get();
    }
    template <class R, class... A, class F, size_t... I>
    static Json Apply(F&& fn, const std::vector<Json>& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(args[I].get<std::decay_t<A>>()...);
            return nullptr;
        } else {
            return Json(fn(args[I].get<std::decay_t<A>>()...));
        }
    }
};

}  // namespace engine
