/*
 * Builds the whole metrics page as one string. Page collects the text: Family writes a metric's
 * header, Sample adds a line under it, and Take hands over the result at the end. MetricsPage
 * walks the metrics on the outside and the loops on the inside, because the format wants all
 * samples of a metric together under its header. Plain per-loop counters come from a table; sums,
 * refusals and figures of the whole node are written out after it.
 */
#include "server/metrics_page.hpp"

#include <cstdio>

#include "net/error_code.hpp"

namespace Server {

namespace {

// Label values are addresses and code names; quote what the format asks to.
std::string Escaped(const std::string& text) {
    // A quote or backslash gets a backslash before it, so a"b becomes a\"b. A newline becomes a
    // space, which keeps a sample on its one line.
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// Gathers the page and puts the node label on each sample. The node name is escaped once, in the
// constructor; the labels given to Sample must arrive already escaped.
class Page {
  public:
    explicit Page(const std::string& node) : _node(Escaped(node)) {}

    void Family(const char* name, const char* type, const char* help) {
        _text += std::string("# HELP ") + name + ' ' + help + '\n';
        _text += std::string("# TYPE ") + name + ' ' + type + '\n';
    }
    void Sample(const char* name, const std::string& labels, double value) {
        // Seventeen significant digits carry a double without loss, and the longest such number,
        // about 24 characters, fits the buffer. Whole numbers print without a decimal point while
        // they have no more than 17 digits.
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", value);
        // The labels text starts with its own comma or is empty, as the node label stands before
        // it: ",loop="0"" with the value 3 on cardroom_rooms gives
        // cardroom_rooms{node="N",loop="0"} 3.
        _text += std::string(name) + "{node=\"" + _node + '"' + labels + "} " + number + '\n';
    }
    // Moves the text out, so it has to be the last call on the page.
    std::string Take() { return std::move(_text); }

  private:
    std::string _node;
    std::string _text;
};

std::string LoopLabel(int loop) {
    return ",loop=\"" + std::to_string(loop) + '"';
}

}  // namespace

std::string MetricsPage(Net::RoomServer& server, const std::string& node, bool ready, bool draining,
                        const Net::Cluster::ClusterNode* cluster) {
    Page page(node);
    // A row of the table below. The member pointer picks the counter out of a loop's CoreStats, so
    // a further plain counter needs only a new row.
    struct Counted {
        const char* name;
        const char* type;
        const char* help;
        Net::StatCounter Net::CoreStats::*field;
    };
    static constexpr Counted kCounted[] = {
        {"cardroom_rooms", "gauge", "Rooms held by the loop.", &Net::CoreStats::rooms},
        {"cardroom_connections", "gauge", "Connections held by the loop's core.",
         &Net::CoreStats::connections},
        {"cardroom_members", "gauge", "Members of the loop's rooms.", &Net::CoreStats::members},
        {"cardroom_messages_in_total", "counter", "Messages read from clients.",
         &Net::CoreStats::messagesIn},
        {"cardroom_bytes_in_total", "counter", "Bytes of the messages read.",
         &Net::CoreStats::bytesIn},
        {"cardroom_messages_out_total", "counter", "Messages queued to clients, one per receiver.",
         &Net::CoreStats::messagesOut},
        {"cardroom_bytes_out_total", "counter", "Bytes of the messages queued.",
         &Net::CoreStats::bytesOut},
        {"cardroom_writes_applied_total", "counter", "Property writes applied.",
         &Net::CoreStats::writesApplied},
        {"cardroom_writes_lost_total", "counter", "Compare-and-set writes that lost.",
         &Net::CoreStats::writesLost},
    };
    for (const Counted& family : kCounted) {
        page.Family(family.name, family.type, family.help);
        for (int loop = 0; loop < server.Loops(); ++loop) {
            page.Sample(family.name, LoopLabel(loop),
                        static_cast<double>((server.Stats(loop).*family.field).Get()));
        }
    }
    page.Family("cardroom_send_queue_drops_total", "counter",
                "Connections closed because their output overflowed (core and transport).");
    for (int loop = 0; loop < server.Loops(); ++loop) {
        // Two sources are added into one sample: what the core dropped and what the transport
        // dropped on the same loop.
        page.Sample("cardroom_send_queue_drops_total", LoopLabel(loop),
                    static_cast<double>(server.Stats(loop).sendQueueDrops.Get() +
                                        server.TransportDrops(loop)));
    }
    page.Family("cardroom_loop_busy_seconds_total", "counter", "CPU time of the loop's thread.");
    for (int loop = 0; loop < server.Loops(); ++loop) {
        page.Sample("cardroom_loop_busy_seconds_total", LoopLabel(loop), server.BusySeconds(loop));
    }
    page.Family("cardroom_refused_total", "counter", "Requests refused, by error code.");
    for (int loop = 0; loop < server.Loops(); ++loop) {
        const Net::CoreStats& stats = server.Stats(loop);
        // Code 0 is left out, and codes with a count of zero get no line. A code's series
        // therefore appears with its first refusal on that loop, while the header is there from
        // the start.
        for (std::size_t code = 1; code < Net::CoreStats::kCodes; ++code) {
            if (const std::uint64_t count = stats.refused[code].Get(); count > 0) {
                const std::string name(Net::ToString(static_cast<Net::ErrorCode>(code)));
                page.Sample("cardroom_refused_total",
                            LoopLabel(loop) + ",code=\"" + Escaped(name) + '"',
                            static_cast<double>(count));
            }
        }
    }
    page.Family("cardroom_loops", "gauge", "Event loops of the node.");
    page.Sample("cardroom_loops", "", server.Loops());
    page.Family("cardroom_ready", "gauge", "1 while the node takes new rooms.");
    page.Sample("cardroom_ready", "", ready ? 1 : 0);
    page.Family("cardroom_draining", "gauge", "1 while the node shuts down.");
    page.Sample("cardroom_draining", "", draining ? 1 : 0);
    // A node outside a cluster leaves these metrics out altogether, so they do not read as a lost
    // connection.
    if (cluster != nullptr) {
        page.Family("cardroom_cluster_connected", "gauge",
                    "1 while the node reaches the cluster's Redis and holds its lease.");
        page.Sample("cardroom_cluster_connected", "", cluster->Connected() ? 1 : 0);
        page.Family("cardroom_cluster_outages_total", "counter", "Times Redis was lost.");
        page.Sample("cardroom_cluster_outages_total", "", static_cast<double>(cluster->Outages()));
    }
    return page.Take();
}

}  // namespace Server
