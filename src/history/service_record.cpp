/*
 * Builds a self-contained HTML page for one IMEI from its stored events: a table of the latest
 * known identity, then one section per event with its time, kind, origin, setting changes and
 * outcome lines. Every text taken from an event goes through Escaped before it reaches the page,
 * and secret fingerprints are shown labelled as secrets.
 */
#include "history/service_record.h"

#include "history/fingerprint.h"

namespace tarvo::history {
namespace {

// Replaces the five characters HTML gives meaning to: "a<b & 'c'" becomes "a&lt;b &amp;
// &#39;c&#39;". Other bytes, UTF-8 included, pass through unchanged.
std::string Escaped(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html.push_back(c);
    }
  }
  return html;
}

// The identity as the newest event that knew each part of it.
Identity LatestIdentity(std::span<const StoredEvent> events) {
  // Later events overwrite earlier ones, so with events oldest first the newest non-empty value of
  // each part wins, and an empty value never erases a known one. The IMEI is not gathered here;
  // the caller's is used.
  Identity identity;
  for (const auto& stored : events) {
    const auto& seen = stored.event.identity;
    if (!seen.imsi.empty()) identity.imsi = seen.imsi;
    if (!seen.deviceId.empty()) identity.deviceId = seen.deviceId;
    for (const auto& [key, version] : seen.versions) {
      if (!version.empty()) identity.versions[key] = version;
    }
  }
  return identity;
}

void Row(std::string& html, std::string_view name, std::string_view value) {
  // Both name and value are escaped, so keys and texts from events cannot add markup.
  html += "<tr><th>" + Escaped(name) + "</th><td>" + Escaped(value) + "</td></tr>\n";
}

}  // namespace

std::string ShownValue(const std::optional<std::string>& value) {
  // nullopt shows as a dash, keeping an unknown value apart from an empty one, which shows as
  // nothing.
  if (!value) return "—";
  if (IsFingerprint(*value)) return "(secret, " + *value + ")";
  return *value;
}

std::string ServiceRecordHtml(const std::string& imei, std::span<const StoredEvent> events) {
  const Identity identity = LatestIdentity(events);
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Service record " +
      Escaped(imei) +
      "</title>\n<style>body{font-family:sans-serif}table{border-collapse:collapse}"
      "td,th{border:1px solid #999;padding:2px 6px;text-align:left;vertical-align:top}"
      "h2{page-break-before:auto}</style>\n</head><body>\n<h1>Service record</h1>\n<table>\n";
  Row(html, "IMEI", imei);
  Row(html, "IMSI", identity.imsi);
  Row(html, "Device ID", identity.deviceId);
  for (const auto& [key, version] : identity.versions) Row(html, key, version);
  // Counts every event passed in, including those without changes.
  Row(html, "Events", std::to_string(events.size()));
  html += "</table>\n<h2>Events</h2>\n";
  for (const auto& stored : events) {
    const Event& event = stored.event;
    html += "<h3>" + Escaped(event.at) + " " + Escaped(event.kind) + "</h3>\n<p>" +
            Escaped(event.operatorName) + " at " + Escaped(event.station) + ", " +
            Escaped(event.program) + " " + Escaped(event.programVersion) + ", port " +
            Escaped(event.port) + ", event " + Escaped(event.id) + "</p>\n";
    // An event with no changes gets no table, and one with no outcome gets no pre block.
    if (!event.changes.empty()) {
      html += "<table>\n<tr><th>Setting</th><th>Before</th><th>After</th></tr>\n";
      for (const auto& change : event.changes) {
        html += "<tr><td>" + Escaped(change.key) + "</td><td>" +
                Escaped(ShownValue(change.before)) + "</td><td>" +
                Escaped(ShownValue(change.after)) + "</td></tr>\n";
      }
      html += "</table>\n";
    }
    if (!event.outcome.empty()) {
      html += "<pre>";
      for (const auto& line : event.outcome) html += Escaped(line) + "\n";
      html += "</pre>\n";
    }
  }
  html += "</body></html>\n";
  return html;
}

}  // namespace tarvo::history
