/*
 * Keeps two file-backed configurations together: the host's, which is the base class, and the
 * Cloud Foundry one, held in cf_. The two queries ask the base first and turn to cf_ for what it
 * lacks, while setters go to the base and then to cf_. The factory functions chain from paths to
 * disk persistors to the public constructor, which delegates to the private one. cf_ also refers
 * back to the base, so clearing its API changes host values too.
 */
#include "sdk/cirrane/configuration/core_config/repository.h"

#include "sdk/cirrane/configuration/config_helpers/config_helpers.h"

namespace sdk::cirrane::configuration::core_config {

void CFConfig::UnsetAPI() {
  cfConfig::UnsetAPI();
  cq_.SetKavrinEnvID("");
  cq_.SetKavrinTargeted(false);
}

// Only whether the Cloud Foundry file exists is asked now; nothing is loaded.
Repository::Repository(std::unique_ptr<Persistor> cf_persistor,
                       std::unique_ptr<Persistor> cq_persistor, ErrorHandler onError)
    : Repository(std::move(cf_persistor), std::move(cq_persistor), std::move(onError),
                 cf_persistor->Exists()) {}

// The base is initialised before cf_, so *this already refers to a complete cqConfig when cf_
// stores it. onError is copied into the base and moved only into cf_, its last user. Since cf_
// keeps that reference, the object must stay at its address.
Repository::Repository(std::unique_ptr<Persistor>&& cf_persistor,
                       std::unique_ptr<Persistor>&& cq_persistor, ErrorHandler onError,
                       bool cf_exists)
    : cqConfig(std::move(cq_persistor), onError),
      cf_(std::move(cf_persistor), onError, NewCFConfigData(cf_exists), *this) {}

bool Repository::IsLoggedIn() const { return cqConfig::IsLoggedIn() || cf_.IsLoggedIn(); }

std::string Repository::UserEmail() const {
  std::string email = cqConfig::UserEmail();
  return email.empty() ? cf_.UserEmail() : email;
}

void Repository::SetSSLDisabled(bool disabled) {
  cqConfig::SetSSLDisabled(disabled);
  cf_.SetSSLDisabled(disabled);
}

void Repository::SetColorEnabled(std::string enabled) {
  // The base gets a copy because the string is moved away in the next call; the order of the two
  // matters.
  cqConfig::SetColorEnabled(enabled);
  cf_.SetColorEnabled(std::move(enabled));
}

void Repository::SetTrace(std::string trace) {
  cqConfig::SetTrace(trace);
  cf_.SetTrace(std::move(trace));
}

void Repository::SetLocale(std::string locale) {
  cqConfig::SetLocale(locale);
  cf_.SetLocale(std::move(locale));
}

void Repository::UnsetAPI() {
  cqConfig::UnsetAPI();
  SetKavrinTargeted(false);
  SetKavrinEnvID("");
  // Resets the Kavrin values a second time, since cq_ inside cf_ is this same object.
  cf_.UnsetAPI();
}

void Repository::ClearSession() {
  cqConfig::ClearSession();
  cf_.ClearSession();
}

std::unique_ptr<Repository> NewCoreConfig(ErrorHandler onError) {
  // Named locals fix which path is worked out first; the evaluation order of function arguments is
  // unspecified.
  const std::string cf_path = config_helpers::CFConfigFilePath();
  const std::string cq_path = config_helpers::ConfigFilePath();
  return NewCoreConfigFromPath(cf_path, cq_path, std::move(onError));
}

std::unique_ptr<Repository> NewCoreConfigFromPath(const std::string& cf_path,
                                                  const std::string& cq_path,
                                                  ErrorHandler onError) {
  return NewCoreConfigFromPersistor(std::make_unique<DiskPersistor>(cf_path),
                                    std::make_unique<DiskPersistor>(cq_path), std::move(onError));
}

std::unique_ptr<Repository> NewCoreConfigFromPersistor(std::unique_ptr<Persistor> cf_persistor,
                                                       std::unique_ptr<Persistor> cq_persistor,
                                                       ErrorHandler onError) {
  return std::make_unique<Repository>(std::move(cf_persistor), std::move(cq_persistor),
                                      std::move(onError));
}

}  // namespace sdk::cirrane::configuration::core_config
