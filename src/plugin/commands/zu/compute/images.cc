/*
 * Serves the two read-only image commands, one listing images and the other showing a single image
 * by ID. Both follow the same path: check the input, print a progress line, call the compute
 * client, then hand the payload to a shared display routine with a constant table. Those tables
 * pair a label with a function that extracts the cell's text, so changing what is shown means
 * editing a table, not a method. Input errors return before any request is sent.
 */
#include "plugin/commands/zu/compute/images.h"

#include <string>
#include <string_view>

#include "models/image.h"
#include "platform/unicode/fold.h"
#include "plugin/commands/zu/compute/labels.h"
#include "plugin/i18n/i18n.h"

namespace plugin::commands::zu::compute {
namespace {

using i18n::T;
using models::Image;
using utils::Atoa;
using utils::HumanizeDate;

// The catalogue declares neither filter for images, so from the command line both read empty.
constexpr std::string_view kVisibilityFlag = "visibility";

// The order of the entries is the order of the columns. Each function has to cope with absent
// parts of an image itself, as the operating system column does.
constexpr Column<Image> kImageColumns[] = {
    {&Labels::ID, [](const Image& i) { return i.ID; }},
    {&Labels::Name, [](const Image& i) { return i.Name; }},
    {&Labels::Format, [](const Image& i) { return Atoa(i.Format); }},
    {&Labels::OS,
     [](const Image& i) {
       // OperatingSystem may be absent, so it is tested before it is dereferenced. An image with
       // name "linux" and version "9" shows as "linux (9)", and one without an operating system as
       // "-".
       return i.OperatingSystem ? i.OperatingSystem->Name + " (" + i.OperatingSystem->Version + ")"
                                : "-";
     }},
    {&Labels::Arch, [](const Image& i) { return i.Architecture; }},
    {&Labels::Created, [](const Image& i) { return HumanizeDate(i.CreatedAt); }},
    {&Labels::Status, [](const Image& i) { return i.Status; }},
    {&Labels::Visibility, [](const Image& i) { return i.Visibility; }},
};

// Unlike the list, the detail shows the architecture before the operating system.
constexpr Row<Image> kImageRows[] = {
    {&Labels::ID, [](const Image& i) { return i.ID; }},
    {&Labels::Name, [](const Image& i) { return i.Name; }},
    {&Labels::Format, [](const Image& i) { return i.Format; },
     [](const Image& i) { return !i.Format.empty(); }},
    {&Labels::Arch, [](const Image& i) { return i.Architecture; }},
    {&Labels::OS, [](const Image& i) { return i.OperatingSystem ? i.OperatingSystem->Name : "-"; }},
    {&Labels::OSVendor,
     [](const Image& i) { return i.OperatingSystem ? i.OperatingSystem->Vendor : "-"; }},
    {&Labels::OSVersion,
     [](const Image& i) { return i.OperatingSystem ? i.OperatingSystem->Version : "-"; }},
    {&Labels::Created, [](const Image& i) { return HumanizeDate(i.CreatedAt); }},
    {&Labels::Status, [](const Image& i) { return i.Status; }},
    {&Labels::Visibility, [](const Image& i) { return i.Visibility; }},
    {&Labels::File, [](const Image& i) { return i.File ? i.File->Href : "-"; }},
    {&Labels::FileChecksum, [](const Image& i) { return i.File ? i.File->Checksum : "-"; }},
};

}  // namespace

// Runs once for each command, as the binding makes a new handler every time. The client gets its
// base URL here, so it stays with the region that was current at construction.
Images::Images(sdk::cirrane::terminal::UI& ui, sdk::plugin::PluginContext& context)
    : Handler(ui, context,
              client::compute::NewClient(context, nullptr, utils::APIBaseURL(context))) {}

platform::Result<void> Images::List(const platform::cli::Context& c) {
  const std::string group = c.String(metadata::zu::kResourceGroupIDFlag);
  // Lowercasing first makes the comparison below ignore case: "Public" is accepted and sent as
  // "public".
  const std::string visibility = platform::unicode::ToLower(c.String(kVisibilityFlag));
  // An empty value means no filter and is let through. Any other word is refused here, before the
  // progress line and the first request.
  if (!visibility.empty() && visibility != "public" && visibility != "private") {
    return utils::FailWithError("visibility" + T(" has to be one of private or public"), UI);
  }
  Progress(c, T("Listing images under account {{.AccountName}} as user {{.Username}}...", Who()));
  auto images = CollectPages(
      [&](const std::string& start) {
        // CollectPages calls this with the start position of each page, while the group and
        // visibility stay the same throughout. The member pointer that follows tells it which
        // field of a page holds the items.
        return Client->GetImages(
            {.ResourceGroupID = group, .Start = start, .Visibility = visibility});
      },
      &client::compute::GetImagesOKBody::Images);
  // If collecting fails, the command ends with the error and shows none of the images.
  if (!images) return Fail(images.error(), T("Failed to list images."));
  return ShowList(c, *images, kImageColumns);
}

platform::Result<void> Images::Get(const platform::cli::Context& c) {
  // A value in the result means the argument count was wrong, and it is returned as it stands. The
  // check must come before Args()[0] is read.
  if (auto wrong = ExactArgs(c, 1, T("image id is required"))) return *wrong;
  const std::string& id = c.Args()[0];
  Progress(c, T("Getting image {{.ImageName}} under account {{.AccountName}} as user "
                "{{.Username}}...",
                Who({{"ImageName", id}})));
  auto image = Client->GetImagesID({.ID = id});
  if (!image) return Fail(image.error());
  return ShowDetail(c, image->Payload, kImageRows);
}

}  // namespace plugin::commands::zu::compute
