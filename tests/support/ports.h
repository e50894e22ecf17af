#pragma once

// Free loopback ports for peers and engines under test. A port is free when
// we could bind it, UDP and TCP alike, a moment ago; ports come from below the
// kernel's ephemeral range, so no outgoing connection takes one meanwhile. The
// same port is never handed out twice while the process that drew it runs, in
// this process or in another test program beside it.

namespace zt {

int FreeUdpPort();   // 127.0.0.1; -1 if none could be found
int FreeTcpPort();
int FreeUdpPort6();   // ::1
int FreeTcpPort6();

// An even port p with p and p + 1 both free on UDP (RTP and RTCP).
int FreeUdpPortPair();

// A SIP agent's port p, free on UDP and TCP, with p + 1 free on TCP too: baresip
// listens for SIP over TLS there, unasked.
int FreeSipPort();

// Whether a UDP socket of any process is bound to the port, on any address
// (IPv4 or IPv6), as listed in /proc/net/udp{,6}.
bool UdpPortBound(int port);

// Whether a TCP connect to 127.0.0.1 or ::1 on the port succeeds.
bool TcpPortAccepts(int port);

}   // namespace zt
