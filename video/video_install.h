#pragma once
// Gives the binding the encoder's output function (the H.264 sender), so that
// StartVideoInput hands it to the view finder. GUI thread, before video starts.

class CLiveLib;

void InstallVideoServices(CLiveLib& live);
