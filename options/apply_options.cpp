/*
 * Copies the options one by one into the engine binding, partly through setter calls and partly by
 * plain assignment. It keeps no state of its own, so it can be run again after each change.
 */
#include "apply_options.h"

#include "binding/clivelib.h"
#include "options.h"

QString applyOptionsToBinding(const Options& o, CLiveLib& lib) {
    lib.SetDefaultUser(o.sipUser, o.sipPassword, o.sipDisplayName);
    lib.SetZenuUser(o.zenuUser, o.zenuPassword, o.zenuDisplayName);
    lib.SelectNic(o.nicIndex);
    lib.callForwardOn = o.autoCallForward;
    lib.callForwardNumber = o.cfNumber;
    lib.callForwardOffNumber = o.cfNumberOff;
    lib.autoDnd = o.autoDnd;
    // Registration attempts: no limit while connecting at start-up is on.
    const QString portError =
        lib.SetSipOptions(o.rtpPorts, o.sipServer, o.enableIpv6, o.sipDscp, o.sipSessionTimer, o.sipTransport,
                          o.extraIdentities, o.autoConnectAtStartup ? -1 : 3);
    lib.rtpTimeOut = o.rtpTimeOut;
    lib.rtpTimeOutAlarm = o.rtpTimeOutAlarm;
    lib.rtpDscp = o.rtpDscp;
    lib.presenceOn = o.presenceOn;
    lib.presenceMax = o.presenceLimit;
    lib.autoAnswer = o.autoAnswer;
    lib.autoRecordOn = o.autoRecordOn;
    lib.showConnectionQuality = o.showConnectionQuality;
    lib.autoLoadRecording = o.autoLoadRecording;
    // One option feeds both this member and the next, so they have to change together.
    lib.recordMode = o.returnStreamRecording;
    lib.returnStreamRecording = o.returnStreamRecording;
    lib.recordNrChannels = o.recordNrChannels;
    lib.recordNrBits = o.recordNrBits;
    lib.SetXTalkCompensation(o.xTalkCompensation);
    // Handed back only now, so a complaint about the ports does not keep the remaining settings
    // from being applied.
    return portError;
}
