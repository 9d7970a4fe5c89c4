// Every record a client's operations reach, found from the client's list of them (kOperations):
// each declaration's parameter record and success payload, and through their field tables every
// nested record, each once. A record that no list reaches is sent and read by no operation.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "client/operation.h"
#include "platform/json/record.h"
#include "support/record_checks.h"

namespace record_walk {

// The element of a list or an optional value; void for anything else.
template <class T>
struct Held {
  using type = void;
};
template <class T>
struct Held<std::optional<T>> {
  using type = T;
};
template <class T, class A>
struct Held<std::vector<T, A>> {
  using type = T;
};

class KeyOrder {
 public:
  // Checks the records of every operation of `operations`, a tuple of pointers to declarations.
  template <class... O>
  void Walk(const std::tuple<const O*...>& operations) {
    std::apply([&](const auto*... op) { (Operation(*op), ...); }, operations);
  }

  template <class P, class S>
  void Operation(const client::Operation<P, S>& op) {
    Visit<P>(std::string(op.name) + " parameters");
    if constexpr (requires { &S::Payload; }) {
      Visit<decltype(S::Payload)>(std::string(op.name) + " answer");
    }
  }

  // Checks the record T, or the record that T holds, and each one below it; `path` names where
  // it was reached for a failure's message.
  template <class T>
  void Visit(const std::string& path) {
    if constexpr (!std::is_void_v<typename Held<T>::type>) {
      Visit<typename Held<T>::type>(path);
    } else if constexpr (platform::json::Record<T>) {
      if (!seen_.insert(typeid(T)).second) return;
      {
        SCOPED_TRACE(path);
        support::ExpectKeysAscend<T>();
      }
      platform::json::ForEachField<T>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        this->template Visit<M>(path + "." + std::string(f.key));
      });
    }
  }

 private:
  std::set<std::type_index> seen_;
};

}  // namespace record_walk
