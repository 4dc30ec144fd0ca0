/*
 * Counts opens and closes and keeps each message in arrival order, so that a test can check what a
 * transport reported and how often.
 */
#pragma once

#include <string>
#include <vector>

#include "net/client_transport.hpp"

class RecordingListener : public Net::ClientTransportListener {
  public:
    void OnTransportOpen() override { ++opened; }
    void OnTransportMessage(const std::string& text) override { messages.push_back(text); }
    void OnTransportClosed(const std::string& why) override {
        ++closed;
        reason = why;
    }

    int opened = 0;
    int closed = 0;
    std::string reason;
    std::vector<std::string> messages;
};
