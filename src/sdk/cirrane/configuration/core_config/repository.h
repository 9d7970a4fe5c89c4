// The host's configuration as the rest of the system sees it: the host file's operations, with a
// few that join it to the Cloud Foundry file. Getters and setters never fail; every load or save
// failure goes to the error callback and the operation carries on with the values in memory.
#pragma once

#include <memory>
#include <string>

#include "sdk/cirrane/configuration/core_config/cf_config.h"
#include "sdk/cirrane/configuration/core_config/cq_config.h"

namespace sdk::cirrane::configuration::core_config {

// The Cloud Foundry file's operations, with `UnsetAPI` also clearing the host's Kavrin target.
class CFConfig : public cfConfig {
 public:
  CFConfig(std::unique_ptr<Persistor> persistor, ErrorHandler onError, CFConfigData fresh,
           cqConfig& cq)
      : cfConfig(std::move(persistor), std::move(onError), std::move(fresh)), cq_(cq) {}

  void UnsetAPI();

 private:
  cqConfig& cq_;
};

// Both files are loaded on the first operation that touches them, never at construction. No
// operation holds both files' locks at once.
class Repository : public cqConfig {
 public:
  Repository(std::unique_ptr<Persistor> cf_persistor, std::unique_ptr<Persistor> cq_persistor,
             ErrorHandler onError);

  core_config::CFConfig& CFConfig() { return cf_; }
  const core_config::CFConfig& CFConfig() const { return cf_; }

  // An IAM token, or else a Cloud Foundry access token (only then is that file loaded).
  bool IsLoggedIn() const;
  // The IAM token's e-mail claim, else the Cloud Foundry token's.
  std::string UserEmail() const;
  bool HasTargetedCF() const { return cf_.HasAPIEndpoint(); }
  bool HasTargetedKavrin() const { return HasTargetedCF() && cqConfig::HasTargetedKavrin(); }
  bool HasTargetedPublicCF() const { return HasTargetedCF() && !cqConfig::HasTargetedKavrin(); }

  // These write both files.
  void SetSSLDisabled(bool disabled);
  void SetColorEnabled(std::string enabled);
  void SetTrace(std::string trace);
  void SetLocale(std::string locale);
  void UnsetAPI();
  void ClearSession();

 private:
  // Takes the persistors by reference, so that the public constructor can still ask the Cloud
  // Foundry one whether its file exists in the same argument list that hands it over.
  Repository(std::unique_ptr<Persistor>&& cf_persistor, std::unique_ptr<Persistor>&& cq_persistor,
             ErrorHandler onError, bool cf_exists);

  core_config::CFConfig cf_;
};

using ReadWriter = Repository;

// Over the files at the usual paths (the Cloud Foundry path is worked out first).
std::unique_ptr<Repository> NewCoreConfig(ErrorHandler onError);
std::unique_ptr<Repository> NewCoreConfigFromPath(const std::string& cf_path,
                                                  const std::string& cq_path, ErrorHandler onError);
std::unique_ptr<Repository> NewCoreConfigFromPersistor(std::unique_ptr<Persistor> cf_persistor,
                                                       std::unique_ptr<Persistor> cq_persistor,
                                                       ErrorHandler onError);

}  // namespace sdk::cirrane::configuration::core_config
