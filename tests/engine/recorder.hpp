#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/game_object.hpp"

namespace EngineTest {

// Records every moment it receives as "<object>.<Moment>" into a shared list; a moment can be
// given an action to run (which may change the tree) or made to throw.
class Recorder : public Platform::Component,
                 public Platform::FixedTickHandler,
                 public Platform::FrameHandler,
                 public Platform::AfterFrameHandler {
  public:
    explicit Recorder(std::vector<std::string>& out) : _out(out) {}

    std::map<std::string, std::function<void(Recorder&)>> actions;
    std::string throwIn;

  protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnActivate() override { Note("OnActivate"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void OnFixedTick() override { Note("OnFixedTick"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnAfterFrame() override { Note("OnAfterFrame"); }
    void OnDeactivate() override { Note("OnDeactivate"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
    void OnPause(bool paused) override { Note(paused ? "OnPause(true)" : "OnPause(false)"); }

  private:
    void Note(const std::string& moment) {
        _out.push_back(Owner().Name() + "." + moment);
        if (throwIn == moment)
            throw std::runtime_error("boom in " + moment);
        if (auto it = actions.find(moment); it != actions.end())
            it->second(*this);
    }
    std::vector<std::string>& _out;
};

}  // namespace EngineTest
