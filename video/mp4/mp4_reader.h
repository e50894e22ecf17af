#pragma once
// Reading side of Mp4File (mp4_file.h), for replay and for the muxer:
//
//   Mp4File f;
//   if (!f.Open(path)) -> f.ErrorText() says why (file, brand, broken box).
//   f.VideoTrack() / f.SoundTrack(): the parsed Mp4Track records (timescale,
//     sample tables, SPS/PPS lists); f.movie.ranges: the "mdat" payloads.
//   f.StartReading(): positions at the first video sample (call again to rewind).
//   f.ReadSample(): the next NAL unit of the video track without its length, or
//     empty at the end. Samples are located through the sample tables, so files
//     whose video is interleaved with sound (as other writers make them) read too;
//     a sample holding several NAL units gives them one by one, and
//     LastUnitEndsSample() is true for the last unit of its sample.
//   f.SampleDuration(): 90 kHz ticks of the sample the last unit came from.
//   f.Sps(), f.Pps(): the first stored parameter sets (no start code).
//   f.OffsetOfTime(ms): bytes from the start of the first media range to the
//     sample that contains that time.
//   f.Close().
//
// A file the reader refuses (timescale 0, sample tables that point outside the
// file, boxes that overrun their parent) makes Open or StartReading return false;
// nothing the file declares is allocated beyond the file's own size.
//
// Threads: one thread per object.

#include "mp4_file.h"
