// instance-volume-attachments, instance-volume-attachment and instance-volume-attachment-update,
// and the attaching and detaching of a volume, which no command reaches.
// The texts call an attached volume a Vdisk.
#include <string>

#include "models/volume_attachment.h"
#include "plugin/commands/zu/compute/instances.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using models::InstanceVolumeAttachment;
using utils::HumanizeDate;
using utils::HumanizeTolvaID;

// The volume is passed with true here and with false in the detail table below, which is the long
// form.
constexpr Column<InstanceVolumeAttachment> kVolAttachmentColumns[] = {
    {&Labels::ID, [](const InstanceVolumeAttachment& a) { return a.ID; }},
    {&Labels::Name, [](const InstanceVolumeAttachment& a) { return a.Name; }},
    {&Labels::Volume,
     [](const InstanceVolumeAttachment& a) { return HumanizeTolvaID(a.Volume, true); }},
    {&Labels::Created, [](const InstanceVolumeAttachment& a) { return HumanizeDate(a.CreatedAt); }},
    {&Labels::Status, [](const InstanceVolumeAttachment& a) { return a.Status; }},
    {&Labels::Type, [](const InstanceVolumeAttachment& a) { return a.Type; }},
};

// Unlike the list, the detail puts the status before the creation time.
constexpr Row<InstanceVolumeAttachment> kVolAttachmentRows[] = {
    {&Labels::ID, [](const InstanceVolumeAttachment& a) { return a.ID; }},
    {&Labels::Name, [](const InstanceVolumeAttachment& a) { return a.Name; }},
    {&Labels::Volume,
     [](const InstanceVolumeAttachment& a) { return HumanizeTolvaID(a.Volume, false); }},
    {&Labels::Status, [](const InstanceVolumeAttachment& a) { return a.Status; }},
    {&Labels::Created, [](const InstanceVolumeAttachment& a) { return HumanizeDate(a.CreatedAt); }},
    {&Labels::Type, [](const InstanceVolumeAttachment& a) { return a.Type; }},
};

}  // namespace

// Sends one request and shows the attachments of that one answer; unlike the instance list it does
// not go through CollectPages.
Instances::Result Instances::ListVolAttachments(const Context& c) {
  if (auto wrong = ExactArgs(c, 1, T("instance id is required."))) return *wrong;
  const std::string& instance = c.Args()[0];
  // The catalogue does not declare this filter here, so from the command line it reads empty.
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  Progress(c, T("Listing Vdisks of instance {{.InstanceID}} under account {{.AccountName}} as "
                "user {{.Username}}...",
                Who({{"InstanceID", instance}})));
  // An empty group is passed on as it is, with no test here.
  auto attachments = Client->GetInstancesInstanceIDVolumeAttachments(
      {.InstanceID = instance, .ResourceGroupID = group});
  if (!attachments) return Fail(attachments.error());
  return ShowList(c, attachments->Payload.VolumeAttachments, kVolAttachmentColumns);
}

// The instance comes first on the command line and the attachment second. The request names its
// fields, so the reversed order in the call below does no harm, but swapping the two Args()
// indexes would look up the wrong pair.
Instances::Result Instances::GetVolAttachment(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and attachment id are required."))) {
    return *wrong;
  }
  const std::string& instance = c.Args()[0];
  const std::string& attachment = c.Args()[1];
  Progress(c, T("Getting Vdisk {{.VdiskID}} of instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"VdiskID", attachment}, {"InstanceID", instance}})));
  // Both IDs are needed because the attachment is addressed beneath its instance.
  auto found =
      Client->GetInstancesInstanceIDVolumeAttachmentsID({.ID = attachment, .InstanceID = instance});
  if (!found) return Fail(found.error());
  return ShowDetail(c, found->Payload, kVolAttachmentRows);
}

// Changes the name of an attachment and nothing else: the name is the one field put in the request
// body. The instance and attachment arguments have the same order as in GetVolAttachment.
Instances::Result Instances::VolAttachmentSet(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and attachment id are required."))) {
    return *wrong;
  }
  const std::string& instance = c.Args()[0];
  const std::string& attachment = c.Args()[1];
  // No name is no error: the request then carries a body without one.
  const std::string name = c.String(metadata::zu::kNameFlag);
  Progress(c, T("Updating attached volume {{.VdiskID}} of instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"VdiskID", attachment}, {"InstanceID", instance}})));
  // The answer is the updated attachment, so it is shown with the same rows as GetVolAttachment
  // and no second request is needed.
  auto updated = Client->PatchInstancesInstanceIDVolumeAttachmentsID(
      {.Body = {.Name = name}, .ID = attachment, .InstanceID = instance});
  if (!updated) return Fail(updated.error());
  return ShowDetail(c, updated->Payload, kVolAttachmentRows);
}

// Arguments are name, instance ID and volume ID, in that order. With "data i-1 v-9" the request
// goes to instance i-1 and its body carries the name "data" and the volume ID v-9. The name comes
// first here, while the other methods of this family start with the instance.
Instances::Result Instances::CreateVolAttachment(const Context& c) {
  if (auto wrong = ExactArgs(c, 3, T("Required parameters are missing, please see help."))) {
    return *wrong;
  }
  const std::string& name = c.Args()[0];
  const std::string& instance = c.Args()[1];
  Progress(c, T("Creating volume {{.Name}} for instance {{.InstanceID}} under account "
                "{{.AccountName}} as user {{.Username}}...",
                Who({{"Name", name}, {"InstanceID", instance}})));
  // The third argument is read in place because the progress text does not mention it. The volume
  // is given by ID alone, so it refers to a volume that already exists.
  auto created = Client->PostInstancesInstanceIDVolumeAttachments(
      {.Body = {.Name = name, .Volume = {{.ID = c.Args()[2]}}}, .InstanceID = instance});
  if (!created) return Fail(created.error());
  return ShowDetail(c, created->Payload, kVolAttachmentRows);
}

// Passes three ready texts and the request itself to ConfirmAndDelete, which runs the exchange
// with the user. The request is wrapped in a function so that building the arguments does not
// already send it.
Instances::Result Instances::DeleteVolAttachment(const Context& c) {
  if (auto wrong = ExactArgs(c, 2, T("instance id and attachment id are required."))) {
    return *wrong;
  }
  const std::string& instance = c.Args()[0];
  const std::string& attachment = c.Args()[1];
  // The question names only the attachment, while the progress text also names the instance,
  // account and user, which is why only that one goes through Who().
  return ConfirmAndDelete(
      c,
      {.question = T("This will delete Vdisk {{.VdiskID}} and cannot be undone. Continue?",
                     {{"VdiskID", attachment}}),
       .progress = T("Deleting Vdisk {{.VdiskID}} from instance {{.InstanceID}} under account "
                     "{{.AccountName}} as user {{.Username}}...",
                     Who({{"VdiskID", attachment}, {"InstanceID", instance}})),
       .done = T("vdisk {{.VdiskID}} is deleted.", {{"VdiskID", attachment}})},
      [&] {
        // The captured references point at the command's arguments and stay valid for the whole
        // call, since ConfirmAndDelete is finished before this method returns.
        return Client->DeleteInstancesInstanceIDVolumeAttachmentsID(
            {.ID = attachment, .InstanceID = instance});
      });
}

}  // namespace plugin::commands::zu::compute
