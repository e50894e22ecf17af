#pragma once
// The platform's QoS marking of media sockets: the station's QoS value becomes a DSCP
// on the socket's IPv4 TOS or IPv6 traffic class byte. GUI thread only.
//
// The value names a traffic type as the Windows QoS service knows it: 64 audio-video,
// 128 voice, any other non-zero value excellent effort. Those types carry DSCP 0x28,
// 0x38 and 0x28 there, and the same DSCP is written here.

class QAbstractSocket;
class QHostAddress;

int QosDscpForValue(int qosValue);   // 0 for 0

// Marks one bound socket towards destination; qosValue 0 leaves the socket untouched.
// Every socket keeps its own marking. Returns false when the system refused it.
bool AttachQosFlow(QAbstractSocket* socket, const QHostAddress& destination, int qosValue);

// Resets the socket's marking to 0 before it is closed.
void ReleaseQosFlow(QAbstractSocket* socket);
