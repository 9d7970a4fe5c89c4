// The command handler skeleton: the steps that every command method takes, written once. A
// handler kind derives from Handler<its client>; each command method is a straight run of steps
// (Images and Keys in commands/zu/compute are whole examples; the tables are in table.h):
//
//   // A list: progress line, every page, then one table or the JSON of all records.
//   Result<void> Keys::List(const cli::Context& c) {
//     Progress(c, T("Listing keys under account ...", Who()));
//     auto keys = CollectPages(
//         [&](const std::string& start) { return Client->GetKeys({.Start = start}); },
//         &GetKeysOKBody::Keys);
//     if (!keys) return Fail(keys.error(), T("Failed to list SSH keys."));
//     return ShowList(c, *keys, kKeyColumns);
//   }
//
//   // A detail: argument count, a progress line that names the resource, one call, the table.
//   if (auto wrong = ExactArgs(c, 1, T("key id is required"))) return *wrong;
//   const std::string& id = c.Args()[0];
//   Progress(c, T("Getting key {{.KeyID}} under account ...", Who({{"KeyID", id}})));
//   auto key = Client->GetKeysID({.ID = id});
//   if (!key) return Fail(key.error());
//   return ShowDetail(c, key->Payload, kKeyRows);
//
//   // A create or update: checks and preparation (file arguments, the resource group) come
//   // before the progress line; then the call, and the record it gives back is shown.
//   auto content = FileArgument(c.Args()[1]);
//   if (!content) return content.error();
//   auto group = ResourceGroup(c);
//   if (!group) return group.error();
//   Progress(c, T("Creating key {{.Name}} in resource group ...", Who({{"Name", name}, ...})));
//   auto key = Client->PostKeys({.Body = {.Name = name, ...}});
//   if (!key) return Fail(key.error());
//   return ShowDetail(c, key->Payload, kKeyRows);
//
//   // A delete: the question, the progress line, the call, OK and the closing line.
//   return ConfirmAndDelete(c,
//                 {.question = T("This will delete key {{.KeyID}} ...", {{"KeyID", id}}),
//                  .progress = T("Deleting key {{.KeyID}} ...", Who({{"KeyID", id}})),
//                  .done = T("Key {{.KeyID}} is deleted.", {{"KeyID", id}})},
//                 [&] { return Client->DeleteKeysID({.ID = id}); });
//
// A stop or reboot asks through PromptDelete (utils.h) instead: a no there ends with exit 2. A step
// that fails has reported the failure already; the method returns its error as it is.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cli/command.h"
#include "platform/http/http.h"
#include "platform/result.h"
#include "plugin/api/clients/page_trail.h"
#include "plugin/i18n/i18n.h"
#include "plugin/metadata/zu/commands.h"
#include "plugin/utils/table.h"
#include "plugin/utils/utils.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::utils {

using i18n::Fields;

// The base URL that every handler's API client is made on: GetZUEndpoint's host and "/v1".
std::string APIBaseURL(const sdk::plugin::PluginContext& context);

// The list, or no list at all when it holds nothing: its JSON is then null rather than [].
template <class List>
std::optional<List> AbsentWhenEmpty(List list) {
  if (list.empty()) return std::nullopt;
  return list;
}

// What a delete command says around its call. The texts hold the ID as typed, uncoloured, except
// the progress line, which is filled through Who.
struct Deletion {
  std::string question;  // asked unless -f or --force is given
  std::string progress;  // said once the delete is confirmed
  std::string done;      // said after OK
  std::string failed;    // the command's own Failed line, if it has one
};

// The steps, over the run's UI and plug-in context.
class Steps {
 public:
  Steps(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
      : UI(ui), Context(context) {}

  sdk::cirrane::terminal::UI& UI;
  sdk::plugin::PluginContext& Context;

 protected:
  // Argument check: exactly `count` positional arguments (at least `count` for AtLeastArgs),
  // else the reported failure of `message`.
  std::optional<platform::Error> ExactArgs(const platform::cli::Context& c, std::size_t count,
                                           std::string_view message) const;
  std::optional<platform::Error> AtLeastArgs(const platform::cli::Context& c, std::size_t count,
                                             std::string_view message) const;

  // Preparation. A value that starts with "@" stands for the whole content of the file that the
  // rest names, which must be UTF-8 text; any other value is itself. A file that cannot be read is
  // a reported failure: "failed reading file", the value as typed, ":" and the reason.
  platform::Result<std::string> FileArgument(std::string_view value) const;
  // The resource group that GetResourceGroupID chooses; its error is a reported failure, its
  // control characters written out as Fail writes them.
  platform::Result<ResourceGroupChoice> ResourceGroup(const platform::cli::Context& c) const;

  // Progress line. The fields of every progress line: AccountName and Username, their control
  // characters written out, then `named`, all in the entity-name colour, then `plain` as they are.
  Fields Who(const Fields& named = {}, const Fields& plain = {}) const;
  // Says `line` unless --json is given.
  void Progress(const platform::cli::Context& c, const std::string& line) const;

  // Failure path: the command's own Failed line on standard error, when it has one, then the
  // error through FailGotError, with the control characters of its text (which may hold what the
  // server sent) written out and its line breaks kept.
  platform::Error Fail(const platform::Error& error, std::string_view failed_line = {}) const;

  // Output: with --json the value as JSON; otherwise its table.
  template <class T, class Print>
  platform::Result<void> Show(const platform::cli::Context& c, const T& value, Print print) const {
    if (JSON(c)) return WriteJSON(value, UI);
    print(UI, value);
    return {};
  }
  template <class List, class R, class L, std::size_t N>
  platform::Result<void> ShowList(const platform::cli::Context& c, const List& records,
                                  const Column<R, L> (&columns)[N]) const {
    return Show(c, records, [&](sdk::cirrane::terminal::UI& ui, const List& list) {
      PrintList(ui, columns, list);
    });
  }
  template <class R, class L, std::size_t N>
  platform::Result<void> ShowDetail(const platform::cli::Context& c, const R& record,
                                    const Row<R, L> (&rows)[N]) const {
    return Show(c, record,
                [&](sdk::cirrane::terminal::UI& ui, const R& r) { PrintDetail(ui, rows, r); });
  }

  // Delete confirmation: unless -f or --force, asks the question; a no says "Aborted." and ends
  // the command with success, a question that cannot be answered fails with its reason alone.
  // Confirmed, it says the progress line, makes the call (failing as Fail does) and says OK and
  // the closing line. --json is not read.
  template <class Call>
  platform::Result<void> ConfirmAndDelete(const platform::cli::Context& c, const Deletion& deletion,
                                          Call call) const {
    if (std::optional<platform::Result<void>> declined = AskDelete(c, deletion.question)) {
      return *declined;
    }
    UI.Say(deletion.progress);
    if (auto done = call(); !done) return Fail(done.error(), deletion.failed);
    UI.Ok();
    UI.Say(deletion.done);
    return {};
  }

  static bool JSON(const platform::cli::Context& c) { return c.Bool(metadata::zu::kJSONFlag); }

 private:
  // No value when the delete is to go ahead; otherwise what the command ends with.
  std::optional<platform::Result<void>> AskDelete(const platform::cli::Context& c,
                                                  const std::string& question) const;
};

// A handler kind: the steps and the API client it owns, made for one command run.
template <class C>
class Handler : public Steps {
 public:
  std::unique_ptr<C> Client;

 protected:
  Handler(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context,
          std::unique_ptr<C> client)
      : Steps(ui, context), Client(std::move(client)) {}

  // Every record of every page of a paged list, in the order received. `fetch(start)` gets one
  // page through Client: the first with the empty token, each next one with GetNext of the page
  // before's `Next`, until that is empty. `items` names the page's list of records. A token that
  // comes back a second time is an error, as the pages would otherwise never end; so are pages
  // whose bodies together pass the limit of one answer's, which an endless run of new tokens
  // reaches. Only the pages count against that limit: Client hands the list's budget to their
  // requests alone.
  template <class Fetch, class Body, class List>
  platform::Result<List> CollectPages(Fetch fetch, std::optional<List> Body::*items) {
    platform::http::BodyBudget budget;
    struct Counted {
      C& client;
      ~Counted() { client.CountPagesAgainst(nullptr); }
    } counted{*Client};
    Client->CountPagesAgainst(&budget);
    List all;
    api::clients::PageTrail trail;
    std::string start;
    do {
      auto page = fetch(start);
      if (!page) return page.error();
      Body& body = page->Payload;
      if (body.*items && all.empty()) {
        all = std::move(*(body.*items));  // a single page's list is taken whole, not one by one
      } else if (body.*items) {
        for (auto& record : *(body.*items)) all.push_back(std::move(record));
      }
      start = GetNext(body.Next);
      if (!start.empty()) {
        if (auto followed = trail.Follow(start); !followed) return followed.error();
      }
    } while (!start.empty());
    return all;
  }
};

}  // namespace plugin::utils
