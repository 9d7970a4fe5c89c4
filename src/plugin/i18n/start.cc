// Apart from the translate function, so that only a program that starts the translations needs
// the host configuration repository.
#include "platform/os/process.h"
#include "plugin/i18n/i18n.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/i18n/i18n.h"

namespace plugin::i18n {

void InitAtStart() {
  sdk::i18n::InitAtStart();
  // A repository of its own, deaf to load and save errors: the locale is then whatever it holds
  // (nothing for a fresh file) and the system decides.
  auto config =
      sdk::cirrane::configuration::core_config::NewCoreConfig([](const platform::Error&) {});
  auto translate = Init(config->Locale(), detection::OSLocaleDetector());
  if (!translate) platform::os::Stop(translate.error().message);
  plugin::i18n::SetT(std::move(translate).value());
}

}  // namespace plugin::i18n
