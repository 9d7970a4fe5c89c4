// The command-line application: the catalogue's commands, each bound by name to the handler
// method that serves it, behind the checks that precede every command.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/app.h"
#include "platform/cli/command.h"
#include "platform/result.h"

namespace sdk::cirrane::terminal {
class UI;
}  // namespace sdk::cirrane::terminal

namespace sdk::plugin {
class PluginContext;
}  // namespace sdk::plugin

namespace plugin::commands {

using sdk::cirrane::terminal::UI;
using sdk::plugin::PluginContext;

inline constexpr char kAppName[] = "cirrane tolva";

// One row of the action table: a command name and the handler method that serves it.
struct Binding {
  std::string_view name;
  // Tells the bound method apart: two rows hold the same value only when they bind the same
  // method.
  const void* method = nullptr;
  // Makes the handler from the UI and the context and calls the method.
  platform::Result<void> (*run)(UI&, PluginContext&, const platform::cli::Context&) = nullptr;
};

namespace detail {
template <auto Method>
inline constexpr char kMethodTag = 0;

template <class M>
struct HandlerOf;
template <class H>
struct HandlerOf<platform::Result<void> (H::*)(const platform::cli::Context&)> {
  using type = H;
};
template <class H>
struct HandlerOf<platform::Result<void> (H::*)(const platform::cli::Context&) const> {
  using type = H;
};
}  // namespace detail

// Binds `name` to `Method` of a handler type made anew for the run from the UI and the context:
// Bind<&Instances::GetAction>("instance-action").
template <auto Method>
constexpr Binding Bind(std::string_view name) {
  using Handler = typename detail::HandlerOf<decltype(Method)>::type;
  return {name, &detail::kMethodTag<Method>,
          [](UI& ui, PluginContext& context,
             const platform::cli::Context& c) -> platform::Result<void> {
            Handler handler(ui, context);
            return (handler.*Method)(c);
          }};
}

// The offered names, one row each, in the catalogue's order.
std::span<const Binding> ActionTable();

// The checks that precede every command, in order: logged in, public cloud, region targeted.
// The first that fails is reported through FailWithError and its exit error returned.
platform::Result<void> PreChecktRequirement(const PluginContext& context, UI& ui);

// The application over the sorted catalogue, each name's action guarded by the checks. Building
// it cannot fail. `table` stands in for ActionTable() in tests.
platform::cli::App GetCliApp(PluginContext& context, UI& ui);
platform::cli::App GetCliApp(PluginContext& context, UI& ui, std::span<const Binding> table);

// One application command per catalogue entry, known by its name only, with the action stored
// under that name.
std::vector<platform::cli::Command> createActionCommands(
    const std::vector<platform::cli::Command>& catalogue,
    const std::map<std::string, platform::cli::Action, std::less<>>& actions);

}  // namespace plugin::commands
