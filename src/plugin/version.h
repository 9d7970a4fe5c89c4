// The plug-in's name and its application's version: the metadata, the version flag and the
// User-Agent header all take them from here.
#pragma once

namespace plugin {

inline constexpr char kPluginName[] = "velmora-ng";
// The version the application's version flag prints; the metadata carries its own.
inline constexpr char kAppVersion[] = "0.1.3";

}  // namespace plugin
