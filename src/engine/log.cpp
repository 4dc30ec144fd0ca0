/*
 * Forwards static log calls to the current engine's sink, which applies its own filters; with no
 * engine, all lines reach stderr unfiltered.
 */
#include "engine/log.hpp"

#include "engine/engine.hpp"

namespace Platform {

void Log::Write(LogLevel level, std::string text) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->LogSink().Write(level, std::move(text));
    } else {
        LogSink::WriteToStderr(level, text);
    }
}

bool Log::Wants(LogLevel level) {
    if (Engine* engine = Engine::CurrentOrNull())
        return engine->LogSink().Wants(level);
    return true;
}

}  // namespace Platform
