#pragma once
// PIDF presence documents (RFC 3863 with the RPID activities of RFC 4480): the body
// the session sends for its own PresenceState, and the reading of a NOTIFY body.

#include <cstddef>

// PresenceState: 0 offline, 1 available, 2 busy, 3 in transit, 4 away, 5 on the
// phone, 6 out to lunch, 7 busy, 8 away.
constexpr int kPresenceOffline = 0;
constexpr int kPresenceAvailable = 1;
constexpr int kPresenceBusy = 2;
constexpr int kPresenceInTransit = 3;
constexpr int kPresenceAway = 4;
constexpr int kPresenceOnThePhone = 5;
constexpr int kPresenceOutToLunch = 6;

// Room for a body of at most 999 characters and its terminator.
constexpr size_t kPidfBodySize = 1000;

// Writes the PIDF document for state with the given entity (a SIP URI) into out.
// Returns the length, or -1 (out empty) when it does not fit the capacity.
int PresenceBuildPidf(char* out, size_t capacity, int state, const char* entity);

// Reads a PIDF document: the PresenceState it describes, or -1 when the body is not
// a presence document with a status. A closed status gives 0; an open one the state
// of the first activity we know, else 1.
int PresenceParsePidf(const char* body, size_t length);
