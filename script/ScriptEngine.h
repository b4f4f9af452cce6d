#pragma once

// What the program and the script engine's module (dover_script_engine) share:
// the module's one entry, looked up by name when a script first runs.
#include "script/EffectScript.h"

#include <atomic>

#define DOVER_SCRIPT_ENGINE_EXPORT __attribute__((visibility("default")))

namespace dover {

// The run itself, in the module: what RunEffectScript returns.
ScriptOutput RunScriptInEngine(const QString& code, const ScriptSettings& settings,
                               const std::atomic<bool>* cancel);

// The entry's type and name (extern "C", so the name is plain).
using ScriptEngineEntry = void (*)(const QString& code, const ScriptSettings& settings,
                                   const std::atomic<bool>* cancel, ScriptOutput& output);
inline constexpr char ScriptEngineEntryName[] = "DoverRunEffectScript";

} // namespace dover
