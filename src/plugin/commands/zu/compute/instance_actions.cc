// The state commands (start, stop, reboot, reset) and the actions they create on an instance.
#include <string>
#include <string_view>

#include "models/instance_action.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using models::InstanceAction;
using utils::HumanizeDate;

// One table for the action list, read in order from left to right. The three dates go through
// HumanizeDate, which also has to deal with an action that has not started or completed.
constexpr Column<InstanceAction> kActionColumns[] = {
    {&Labels::ID, [](const InstanceAction& a) { return a.ID; }},
    {&Labels::Type, [](const InstanceAction& a) { return a.Type; }},
    {&Labels::Status, [](const InstanceAction& a) { return a.Status; }},
    {&Labels::Created, [](const InstanceAction& a) { return HumanizeDate(a.CreatedAt); }},
    {&Labels::Started, [](const InstanceAction& a) { return HumanizeDate(a.StartedAt); }},
    {&Labels::Completed, [](const InstanceAction& a) { return HumanizeDate(a.CompletedAt); }},
};

// Unlike the list, the detail shows the status last.
constexpr Row<InstanceAction> kActionRows[] = {
    {&Labels::ID, [](const InstanceAction& a) { return a.ID; }},
    {&Labels::Type, [](const InstanceAction& a) { return a.Type; }},
    {&Labels::Created, [](const InstanceAction& a) { return HumanizeDate(a.CreatedAt); }},
    {&Labels::Started, [](const InstanceAction& a) { return HumanizeDate(a.StartedAt); }},
    {&Labels::Completed, [](const InstanceAction& a) { return HumanizeDate(a.CompletedAt); }},
    {&Labels::Status, [](const InstanceAction& a) { return a.Status; }},
};

}  // namespace

// Starting is the one state command that passes false for confirm, so it runs without a question;
// stop, reboot and reset all ask first.
platform::Result<void> Instances::Start(const platform::cli::Context& c) {
  return instanceOperation("start", c, false);
}

platform::Result<void> Instances::Stop(const platform::cli::Context& c) {
  return instanceOperation("stop", c, true);
}

platform::Result<void> Instances::Reboot(const platform::cli::Context& c) {
  return instanceOperation("reboot", c, true);
}

platform::Result<void> Instances::Reset(const platform::cli::Context& c) {
  return instanceOperation("reset", c, true);
}

// Shared body of the four state commands. The action word serves three purposes: it opens the
// confirmation question, appears in the progress line and is sent to the API as the action's type,
// so it must be a type the API accepts and not a translated word.
platform::Result<void> Instances::instanceOperation(std::string_view action,
                                                    const platform::cli::Context& c, bool confirm) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  if (confirm) {
    // Asked under --json too; a no ends the command with exit status 2.
    const std::string question = std::string(action) + T(" server instance: ") + id + "?";
    // For action "stop" and ID "i-1" the untranslated question reads "stop server instance: i-1?".
    // A failed or declined prompt returns here, before the progress line and the request, so
    // nothing is changed on the instance.
    if (auto asked = utils::PromptDelete(c, question, UI); !asked) return asked;
  }
  Progress(c, T("Creating action {{.ActionName}} for instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"ActionName", std::string(action)}, {"InstanceID", id}})));
  // The request creates an action record on the instance, and the state change is carried by that
  // record.
  auto created = Client->PostInstancesInstanceIDActions(
      {.Body = {.Type = std::string(action)}, .InstanceID = id});
  if (!created) return Fail(created.error());
  // What is shown is the action as the response describes it, not the instance. The command does
  // not wait for the action to complete; instance-action can be used with the ID to look at it
  // again.
  return ShowDetail(c, created->Payload, kActionRows);
}

platform::Result<void> Instances::ListActions(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Listing actions of instance {{.InstanceID}} under account {{.AccountName}} as "
                "user {{.Username}}...",
                Who({{"InstanceID", id}})));
  // Actions arrive in pages. The lambda repeats the request with a new start position for the same
  // instance, and CollectPages joins the Actions field of the pages into one list.
  auto actions = CollectPages(
      [&](const std::string& start) {
        return Client->GetInstancesInstanceIDActions({.InstanceID = id, .Start = start});
      },
      &client::compute::GetInstancesInstanceIDActionsOKBody::Actions);
  // The error is handled before the list is moved out below, because the result holds a list only
  // on success.
  if (!actions) return Fail(actions.error());
  // An instance without actions has no list at all: its JSON is null.
  return ShowList(c, utils::AbsentWhenEmpty(std::move(*actions)), kActionColumns);
}

platform::Result<void> Instances::GetAction(const platform::cli::Context& c) {
  // Both arguments are required, the instance first and the action second. Swapping them is not
  // noticed here, as only their number is checked.
  if (auto wrong = ExactArgs(c, 2, T("instance id and action id are required"))) return *wrong;
  const std::string& instance = c.Args()[0];
  const std::string& id = c.Args()[1];
  Progress(c, T("Getting action {{.ActionID}} of instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"ActionID", id}, {"InstanceID", instance}})));
  // An action is addressed within its instance, so both IDs go into the request. The fields are
  // named because ID comes before InstanceID here, the reverse of the command line.
  auto action = Client->GetInstancesInstanceIDActionsID({.ID = id, .InstanceID = instance});
  if (!action) return Fail(action.error());
  return ShowDetail(c, action->Payload, kActionRows);
}

// Deletes one action record of an instance, with the same arguments in the same order as
// GetAction.
platform::Result<void> Instances::DeleteAction(const platform::cli::Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and action id are required"))) return *wrong;
  const std::string& instance = c.Args()[0];
  const std::string& id = c.Args()[1];
  // The three texts are built up front, whatever the answer to the question turns out to be. The
  // question and the closing line name only the action, while the progress line names the instance
  // as well.
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete action id {{.ActionID}} and cannot be undone. Continue?",
                     {{"ActionID", id}}),
       .progress = T("Deleting action {{.ActionID}} from instance {{.InstanceID}} under account "
                     "{{.AccountName}} as user {{.Username}}...",
                     Who({{"ActionID", id}, {"InstanceID", instance}})),
       .done = T("Action {{.ActionID}} is deleted.", {{"ActionID", id}})},
      [&] {
        // The request is passed as a callable so that ConfirmAndDelete can send it after the
        // question has been answered. It captures the IDs by reference, which holds because it is
        // used within this call.
        return Client->DeleteInstancesInstanceIDActionsID({.ID = id, .InstanceID = instance});
      });
}

}  // namespace plugin::commands::zu::compute
