// The reading side of Mp4File: the box walker, the leaf boxes and sample access.
// Every length a file declares is checked against the bytes its box holds before
// it is used, so a broken file is refused and never drives an allocation.

#include "mp4_reader.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Real files nest their boxes about eight deep (moov/trak/mdia/minf/stbl/stsd/
// avc1/avcC); a file nested far deeper is refused before it can exhaust the stack.
constexpr size_t kMaxBoxDepth = 32;

// A box payload already in memory, seen without a copy: nested payloads are views
// into their parent's bytes, so what is held stays within the file's own size.
struct Bytes {
    const uint8_t* p = nullptr;
    size_t n = 0;
    const uint8_t* begin() const { return p; }
    const uint8_t* end() const { return p + n; }
    const uint8_t* data() const { return p; }
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    uint8_t operator[](size_t i) const { return p[i]; }
    // Makes no range check of its own: from + length must not pass n. SubWalk compares a child's
    // size with what is left before it calls this.
    Bytes Sub(size_t from, size_t length) const { return {p + from, length}; }
};

// Reads big-endian fields from one box payload; running past the end sets bad.
struct ByteReader {
    const uint8_t* p;
    size_t n;
    // Moves only after Has has confirmed the bytes, here and in Entry, so at never passes n and n
    // - at cannot wrap.
    size_t at = 0;
    bool bad = false;
    // The failure is sticky: once bad is set every later call returns false, so a caller may read
    // a whole row of fields and test bad once at the end. Comparing n - at with k, not at + k with
    // n, avoids an overflow for a large k.
    bool Has(size_t k) {
        if (n - at < k || at > n) bad = true;
        return !bad;
    }
    // Gives 0 and leaves the position alone when the bytes are not there. The bytes 00 00 01 2C
    // read with Be(4) give 300.
    uint64_t Be(int bytes) {
        if (!Has(size_t(bytes))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | p[at++];
        return v;
    }
    uint8_t U8() { return uint8_t(Be(1)); }
    uint16_t U16() { return uint16_t(Be(2)); }
    uint32_t U32() { return uint32_t(Be(4)); }
    uint64_t U64() { return Be(8); }
    uint64_t Time(bool v1) { return v1 ? U64() : U32(); }
    void Skip(size_t k) {
        if (Has(k)) at += k;
    }
    // Reports 0 after a failure, so loops that run while bytes are left come to an end.
    size_t Left() const { return bad ? 0 : n - at; }
    // A count of entries of this many bytes each that must fit in what is left.
    bool Fits(uint64_t count, size_t entry) {
        // Dividing what is left avoids the overflow that count * entry could have. With 20 bytes
        // left and entries of 8, 20 / 8 is 2, so a count of 3 is refused. entry must not be 0.
        if (count > Left() / entry) bad = true;
        return !bad;
    }
    // An MPEG-4 descriptor length: up to four bytes, seven bits each.
    uint32_t DescriptorLength() {
        // The high bit of each byte says that another follows: 81 00 gives 1, then 1 << 7 | 0 =
        // 128. At the end of the payload U8 returns 0, which also stops the loop.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = U8();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) break;
        }
        return v;
    }
};

// Lists the boxes whose payload is child boxes from its first byte, so Walk can recurse straight
// into them. Boxes with fields ahead of their children (stsd, dref, meta) must stay out of this
// list; Leaf steps over those fields first.
bool IsContainer(uint32_t type) {
    switch (type) {
    case Mp4FourCC("moov"):
    case Mp4FourCC("trak"):
    case Mp4FourCC("mdia"):
    case Mp4FourCC("minf"):
    case Mp4FourCC("stbl"):
    case Mp4FourCC("dinf"):
    case Mp4FourCC("edts"):
    case Mp4FourCC("udta"):
    case Mp4FourCC("ilst"):
    case Mp4FourCC("mvex"):
    case Mp4FourCC("moof"):
    case Mp4FourCC("traf"):
    case kMp4ToolItem: return true;
    default: return false;
    }
}

// Leaf boxes whose payload the reader takes in; all others are skipped unread.
bool IsReadLeaf(uint32_t type) {
    // A type named here goes to Leaf from both walkers. The sample entries and their children
    // (avc1, avcC, mp4a, esds, lpcm) are absent on purpose of dispatch: SubWalk hands whatever is
    // not listed to Entry.
    switch (type) {
    case Mp4FourCC("ftyp"):
    case Mp4FourCC("mvhd"):
    case Mp4FourCC("tkhd"):
    case Mp4FourCC("mdhd"):
    case Mp4FourCC("hdlr"):
    case Mp4FourCC("vmhd"):
    case Mp4FourCC("smhd"):
    case Mp4FourCC("dref"):
    case Mp4FourCC("stsd"):
    case Mp4FourCC("stts"):
    case Mp4FourCC("stsz"):
    case Mp4FourCC("stsc"):
    case Mp4FourCC("stco"):
    case Mp4FourCC("co64"):
    case Mp4FourCC("stss"):
    case Mp4FourCC("elst"):
    case Mp4FourCC("trex"):
    case Mp4FourCC("tfhd"):
    case Mp4FourCC("trun"):
    case Mp4FourCC("meta"): return true;
    default: return false;
    }
}

}   // namespace

// Fills an Mp4File from its boxes. Walk reads headers from disk and loads the leaf payloads, Leaf
// decodes one payload, SubWalk steps through child boxes already in memory, and Entry decodes the
// sample descriptions. Open initialises the fields by position, so adding or moving one means
// changing that initialiser too.
struct Mp4Parser {
    Mp4File& f;
    int64_t fileSize;
    // The types of the enclosing boxes, innermost last; empty at file level. Parent and the depth
    // limit both read it, so every push needs its pop on each way out.
    std::vector<uint32_t> path;

    // Fragments: the defaults of each track ("trex"), and those of the track
    // fragment being read ("tfhd", over them).
    struct Defaults {
        uint32_t duration = 0, size = 0, flags = 0;
    };
    std::map<uint32_t, Defaults> trex;
    // Set by the first complete trex. From then on a box cut off at file level ends the walk
    // quietly, where otherwise it would refuse the file.
    bool fragmented = false;
    // File offset of the header of the latest top-level moof, the base for data offsets when tfhd
    // gives none.
    int64_t moofAt = 0;
    // 0 means that no tfhd has been seen in the current traf, and trun is then ignored.
    uint32_t trafTrack = 0;
    // trafBase is what a run's data offset is counted from; trafDataEnd is where a run without an
    // offset of its own begins.
    uint64_t trafBase = 0, trafDataEnd = 0;
    Defaults traf;

    bool Broken(const QString& why) { return f.Fail(why); }

    // Walks the boxes in [start, end) of one container (or of the file).
    int64_t Walk(uint32_t container, int64_t start, int64_t end) {
        if (start != 0 && !Deeper()) return end;
        if (start != 0) path.push_back(container);
        int64_t pos = start;
        while (f.ok && pos < end && pos < fileSize) {
            // Less than a header left over at file level is taken as the tail of an interrupted
            // fragment.
            if (end - pos < 8 && path.empty() && fragmented) break;
            if (end - pos < 8) {
                Broken(QString("box header cut short at %1").arg(pos));
                break;
            }
            uint8_t h[16];
            // Needed for each box, because reading a payload or recursing has moved the file
            // position.
            f.file_.seek(pos);
            if (f.file_.read(reinterpret_cast<char*>(h), 8) != 8) {
                Broken("read error");
                break;
            }
            // The size counts the header too: 00 00 00 18 is a box of 24 bytes with 16 of payload.
            uint64_t size = (uint64_t(h[0]) << 24) | (uint64_t(h[1]) << 16) | (uint64_t(h[2]) << 8) | h[3];
            const uint32_t type =
                (uint32_t(h[4]) << 24) | (uint32_t(h[5]) << 16) | (uint32_t(h[6]) << 8) | h[7];
            int header = 8;
            // A size of 1 says that the real size follows the type as 64 bits, which is why h has
            // room for 16 bytes.
            if (size == 1) {
                if (end - pos < 16 || f.file_.read(reinterpret_cast<char*>(h + 8), 8) != 8) {
                    Broken("64-bit box header cut short");
                    break;
                }
                size = 0;
                for (int i = 8; i < 16; ++i) size = (size << 8) | h[i];
                header = 16;
            } else if (size == 0 && path.empty()) {
                // Only reached at file level. Inside a container a size of 0 is left as it is and
                // fails the next check.
                size = uint64_t(fileSize - pos);   // the last box runs to the end of the file
            }
            // This also guarantees progress: boxEnd is always beyond pos, so the loop cannot stand
            // still.
            if (size < uint64_t(header)) {
                Broken(QString("box '%1' smaller than its header")
                           .arg(QString::fromStdString(Mp4FourCCText(type))));
                break;
            }
            // What was gathered from the earlier boxes is kept and the file stays accepted.
            if (size > uint64_t(end - pos) && path.empty() && fragmented) break;   // a fragment cut off
            // Past this point size is at most end - pos, so the cast to int64_t and the payload
            // allocation below are bounded by the file.
            if (size > uint64_t(end - pos)) {
                Broken(QString("box '%1' runs past %2")
                           .arg(QString::fromStdString(Mp4FourCCText(type)),
                                path.empty() ? QString("the end of the file") : QString("its parent")));
                break;
            }
            const int64_t payload = pos + header;
            const int64_t boxEnd = pos + int64_t(size);
            if (type == Mp4FourCC("moov") && path.empty()) f.movie.moovOffset = pos;
            if (type == Mp4FourCC("moof") && path.empty()) moofAt = pos;
            // Forgets the previous fragment's track, so a traf without a tfhd cannot add its runs
            // to it.
            if (type == Mp4FourCC("traf")) trafTrack = 0;
            if (IsContainer(type)) {
                Walk(type, payload, boxEnd);
            } else if (type == Mp4FourCC("mdat")) {
                // Media data is only noted as a range, never loaded here. StartReading takes the
                // first range and refuses a file with none.
                if (path.empty()) f.movie.ranges.push_back({payload, uint64_t(boxEnd - payload)});
            } else if (IsReadLeaf(type)) {
                // Lives for this one Leaf call. The Bytes views made from it must not be kept, so
                // whatever outlasts the call is copied into the track or movie.
                std::vector<uint8_t> body(size_t(boxEnd - payload));
                f.file_.seek(payload);
                if (!body.empty() && f.file_.read(reinterpret_cast<char*>(body.data()),
                                                  int64_t(body.size())) != int64_t(body.size())) {
                    Broken("read error");
                    break;
                }
                // path does not hold this box's own type yet, so Parent() is the container around
                // it. Leaf pushes the type itself when the box has children.
                Leaf(Parent(), type, Bytes{body.data(), body.size()}, payload);
            }
            // Continues at the declared end, however much of the payload was used.
            pos = boxEnd;
        }
        if (start != 0) path.pop_back();
        return pos;
    }

    uint32_t Parent() const { return path.empty() ? 0 : path.back(); }

    // One level more is allowed; false (and the file refused) past the limit.
    bool Deeper() {
        // Both walkers share this limit, so Walk, SubWalk, Leaf and Entry together cannot recurse
        // without bound.
        if (path.size() < kMaxBoxDepth) return true;
        return Broken(QString("boxes nested deeper than %1 levels").arg(kMaxBoxDepth));
    }

    // Decodes one payload by reading its fields in stored order. A box under an unexpected parent
    // is passed over without an error, while a payload that ends early sets r.bad and is refused
    // at the bottom. Track boxes write to the current track, which tkhd sets, so tkhd has to come
    // before them; t is null when there is no track.
    void Leaf(uint32_t parent, uint32_t type, Bytes body, int64_t payloadOffset) {
        ByteReader r{body.data(), body.size()};
        Mp4Track* t = f.CurrentTrack();
        Mp4Movie& m = f.movie;
        switch (type) {
        case Mp4FourCC("ftyp"): {
            m.majorBrand = r.U32();
            m.minorVersion = r.U32();
            bool known = false;
            // One match is enough, as major brand or in the compatible list: major "isom" with
            // "mp42" among the compatible ones is accepted.
            auto acceptable = [](uint32_t b) {
                return b == Mp4FourCC("mp41") || b == Mp4FourCC("mp42") || b == Mp4FourCC("qt  ");
            };
            known = acceptable(m.majorBrand);
            while (r.Left() >= 4) {
                const uint32_t b = r.U32();
                m.compatibleBrands.push_back(b);
                known = known || acceptable(b);
            }
            if (!known) Broken("not an MP4 file of a known brand");
            break;
        }
        case Mp4FourCC("mvhd"): {
            if (parent != Mp4FourCC("moov")) break;
            const uint32_t vf = r.U32();
            const bool v1 = vf != 0;
            m.creation = r.Time(v1);
            m.modification = r.Time(v1);
            m.timescale = r.U32();
            m.duration = r.Time(v1);
            m.rate = r.U32();
            m.volume = r.U16();
            // Passes over reserved bytes, the matrix of nine 32-bit values and the pre-defined
            // words. The sum must stay exact, or nextTrackId is read from the wrong place.
            r.Skip(2 + 8 + 36 + 24);
            m.nextTrackId = r.U32();
            // Holds the movie's timescale until the hdlr of a video track replaces it with that
            // track's own.
            f.videoTimescale = m.timescale;
            break;
        }
        case Mp4FourCC("tkhd"): {
            if (parent != Mp4FourCC("trak")) break;
            // Filled apart from the map and stored only once the whole box has been read and the
            // id checked, so a short box leaves no half-filled track behind.
            Mp4Track nt;
            const uint32_t vf = r.U32();
            // tkhd normally carries flags in the low 24 bits, so only the top byte chooses the
            // field widths: 00 00 00 07 is version 0 with flags 7.
            const bool v1 = (vf >> 24) != 0;
            nt.flags = vf & 0xFFFFFF;
            nt.creation = r.Time(v1);
            nt.modification = r.Time(v1);
            nt.trackId = r.U32();
            nt.reserved1 = r.U32();
            nt.duration = r.Time(v1);
            r.Skip(8 + 2 + 2);
            nt.volume = r.U16();
            nt.reserved3 = r.U16();
            r.Skip(36);
            nt.width = r.U32();
            nt.height = r.U32();
            if (r.bad) break;
            // The movie keeps its sound and video track ids as single bytes, so only 1 to 255 can
            // be represented.
            if (nt.trackId == 0 || nt.trackId > 0xFF) {
                Broken("track id out of range");
                break;
            }
            // A repeated id replaces the earlier track together with its tables.
            m.tracks[int(nt.trackId)] = nt;
            m.currentTrackId = nt.trackId;
            break;
        }
        case Mp4FourCC("mdhd"): {
            if (parent != Mp4FourCC("mdia") || !t) break;
            const uint32_t vf = r.U32();
            const bool v1 = vf != 0;
            t->mediaCreation = r.Time(v1);
            t->mediaModification = r.Time(v1);
            t->timescale = r.U32();
            t->mediaDuration = r.Time(v1);
            t->language = r.U16();
            // The timescale is a divisor in the frame rate and time conversions, so 0 is refused
            // as soon as it is read.
            if (!r.bad && t->timescale == 0) Broken(QString("track %1 has timescale 0").arg(t->trackId));
            break;
        }
        case Mp4FourCC("hdlr"): {
            r.U32();
            if (parent == Mp4FourCC("mdia") && t) {
                t->handlerPreDefined = r.U32();
                t->handlerType = r.U32();
                for (uint32_t& v : t->handlerReserved) v = r.U32();
                // The name is whatever remains, copied as stored. A single leftover byte, such as
                // a lone terminator, leaves it unset.
                if (r.Left() > 1) t->handlerName.assign(body.begin() + long(r.at), body.end());
                if (r.bad) break;
                // Copies the timescale and size into the movie-wide fields, so mdhd and tkhd must
                // have been read already. If several tracks have the same handler, the last one
                // wins.
                if (t->handlerType == Mp4FourCC("soun")) {
                    m.soundTrackId = uint8_t(t->trackId);
                    f.soundRate = t->timescale;
                } else if (t->handlerType == Mp4FourCC("vide")) {
                    m.videoTrackId = uint8_t(t->trackId);
                    f.videoTimescale = t->timescale;
                    // Track sizes are 16.16 fixed point: 0x05000000 >> 16 is 1280.
                    f.width = uint16_t(t->width >> 16);
                    f.height = uint16_t(t->height >> 16);
                }
            } else if (parent == Mp4FourCC("meta")) {
                m.metaPreDefined = r.U32();
                m.metaHandlerType = r.U32();
                for (uint32_t& v : m.metaReserved) v = r.U32();
                if (r.Left() > 1) m.metaName.assign(body.begin() + long(r.at), body.end());
            }
            break;
        }
        case Mp4FourCC("vmhd"):
            if (parent != Mp4FourCC("minf") || !t || t->handlerType != Mp4FourCC("vide")) break;
            r.U32();
            t->graphicsMode = r.U16();
            for (uint16_t& v : t->opcolor) v = r.U16();
            break;
        case Mp4FourCC("smhd"):
            if (parent != Mp4FourCC("minf") || !t) break;
            r.U32();
            t->balance = int16_t(r.U16());
            break;
        case Mp4FourCC("dref"):
        case Mp4FourCC("meta"):
            // Both are full boxes around child boxes.
            if (body.size() >= 4) {
                // dref has an entry count after its version and flags, meta has not, so the
                // children start at 8 or at 4.
                size_t from = type == Mp4FourCC("dref") ? 8 : 4;
                // QuickTime writes "meta" without version and flags: a box follows at once.
                if (type == Mp4FourCC("meta") && body.size() >= 8 &&
                    std::equal(body.begin() + 4, body.begin() + 8, "hdlr"))
                    from = 0;
                // Makes this box the parent of its children. The hdlr branch for meta depends on
                // it to tell a metadata handler from a track's.
                path.push_back(type);
                SubWalk(body, payloadOffset, from);
                path.pop_back();
            }
            break;
        case Mp4FourCC("stsd"):
            if (parent != Mp4FourCC("stbl") || !t) break;
            // Entry looks at this word to decide whether the mp4a fields have the plain layout, so
            // it must be stored before the entries are walked.
            t->stsdVersionFlags = r.U32();
            r.U32();   // entry count: the entries are walked as boxes
            path.push_back(type);
            SubWalk(body, payloadOffset, 8);
            path.pop_back();
            break;
        case Mp4FourCC("stts"): {
            if (parent != Mp4FourCC("stbl") || !t) break;
            r.U32();
            const uint32_t n = r.U32();
            // Must come before the resize: n comes from the file, and up to here nothing backs it.
            if (!r.Fits(n, 8)) break;
            t->sttsCounts.resize(n);
            t->sttsDeltas.resize(n);
            uint64_t total = 0, samples = 0;
            for (uint32_t i = 0; i < n; ++i) {
                t->sttsCounts[i] = r.U32();
                t->sttsDeltas[i] = r.U32();
                total += uint64_t(t->sttsCounts[i]) * t->sttsDeltas[i];
                samples += t->sttsCounts[i];
            }
            t->sttsCount = n;
            // The rate is in frames per thousand seconds: timescale 90000 with an average delta of
            // 3000 gives 90000 * 1000 / 3000 = 30000, which is 30 frames a second. The video track
            // is known here only if its hdlr came before this table.
            if (samples && t->trackId == m.videoTrackId) {
                const uint64_t average = total / samples;
                if (average) f.frameRate = uint32_t(uint64_t(t->timescale) * 1000 / average);
            }
            break;
        }
        case Mp4FourCC("stsz"): {
            if (parent != Mp4FourCC("stbl") || !t) break;
            r.U32();
            t->fixedSampleSize = r.U32();
            t->sampleCount = r.U32();
            // A non-zero common size means that no table follows and sampleSizes stays as it was.
            // The count then has no bytes behind it in this box; LocateSamples tests it against
            // the file size.
            if (t->fixedSampleSize == 0) {
                if (!r.Fits(t->sampleCount, 4)) break;
                t->sampleSizes.resize(t->sampleCount);
                for (uint32_t& s : t->sampleSizes) s = r.U32();
            }
            break;
        }
        case Mp4FourCC("stsc"): {
            if (parent != Mp4FourCC("stbl") || !t) break;
            r.U32();
            const uint32_t n = r.U32();
            if (!r.Fits(n, 12)) break;
            // Three parallel lists. An entry applies from its first chunk, numbered from 1, up to
            // the first chunk of the next entry.
            for (uint32_t i = 0; i < n; ++i) {
                t->stscFirstChunk.push_back(r.U32());
                t->stscSamplesPerChunk.push_back(r.U32());
                t->stscDescription.push_back(r.U32());
            }
            t->stscCount = n;
            break;
        }
        case Mp4FourCC("stco"):
        case Mp4FourCC("co64"): {
            if (parent != Mp4FourCC("stbl") || !t) break;
            // The two boxes differ only in entry width; both end up as 64-bit offsets.
            const size_t entry = type == Mp4FourCC("co64") ? 8 : 4;
            r.U32();
            const uint32_t n = r.U32();
            if (!r.Fits(n, entry)) break;
            t->chunkOffsets.resize(n);
            for (uint64_t& o : t->chunkOffsets) o = entry == 8 ? r.U64() : r.U32();
            t->offsetCount = n;
            break;
        }
        case Mp4FourCC("stss"): {
            if (parent != Mp4FourCC("stbl") || !t) break;
            r.U32();
            const uint32_t n = r.U32();
            if (!r.Fits(n, 4)) break;
            t->syncSamples.resize(n);
            for (uint32_t& s : t->syncSamples) s = r.U32();
            t->syncCount = n;
            break;
        }
        case Mp4FourCC("elst"): {
            if (parent != Mp4FourCC("edts") || !t) break;
            const bool v1 = r.U32() != 0;
            const uint32_t n = r.U32();
            // Version 1 entries take 8 + 8 + 2 + 2 bytes, version 0 entries 4 + 4 + 2 + 2.
            if (!r.Fits(n, v1 ? 20 : 12)) break;
            for (uint32_t i = 0; i < n; ++i) {
                t->editDurations.push_back(r.Time(v1));
                // The 32-bit value goes through int32_t so that its sign survives: FFFFFFFF
                // becomes -1, the mark of an empty edit, and not 4294967295.
                t->editMediaTimes.push_back(v1 ? int64_t(r.U64()) : int64_t(int32_t(r.U32())));
                t->editRateInteger.push_back(int16_t(r.U16()));
                t->editRateFraction.push_back(int16_t(r.U16()));
            }
            t->editCount = n;
            break;
        }
        case Mp4FourCC("trex"): {
            if (parent != Mp4FourCC("mvex")) break;
            r.U32();
            const uint32_t id = r.U32();
            // The default sample description index is read only to reach the fields after it.
            r.U32();
            Defaults d;
            d.duration = r.U32();
            d.size = r.U32();
            d.flags = r.U32();
            if (r.bad) break;
            trex[id] = d;
            fragmented = true;
            break;
        }
        case Mp4FourCC("tfhd"): {
            if (parent != Mp4FourCC("traf")) break;
            const uint32_t flags = r.U32() & 0xFFFFFF;
            trafTrack = r.U32();
            // A copy, so the overrides below last for this fragment only. A track without a trex
            // starts from zeros.
            traf = trex.count(trafTrack) ? trex[trafTrack] : Defaults();
            // The optional fields follow in the order of their flag bits. Each one present must be
            // consumed, even the unused description index (0x02), or the later ones would be read
            // from the wrong bytes.
            trafBase = uint64_t(moofAt);
            if (flags & 0x01) trafBase = r.U64();
            if (flags & 0x02) r.U32();
            if (flags & 0x08) traf.duration = r.U32();
            if (flags & 0x10) traf.size = r.U32();
            if (flags & 0x20) traf.flags = r.U32();
            trafDataEnd = trafBase;
            break;
        }
        case Mp4FourCC("trun"): {
            if (parent != Mp4FourCC("traf") || !fragmented || trafTrack == 0) break;
            auto it = m.tracks.find(int(trafTrack));
            // Fragments are gathered for the video track alone; runs of other tracks are ignored.
            if (it == m.tracks.end() || trafTrack != m.videoTrackId) break;
            Run(it->second, r);
            break;
        }
        default: break;
        }
        // The one place where a short read in any case above becomes a refusal, so a case can
        // simply break once r.bad is set. Run gets the same reader by reference and is covered
        // too.
        if (r.bad) Broken(QString("box '%1' cut short").arg(QString::fromStdString(Mp4FourCCText(type))));
    }

    // One run of samples of a track fragment, added to the track's sample tables as
    // one chunk. Samples past the end of the file (a fragment cut off) are left out.
    void Run(Mp4Track& t, ByteReader& r) {
        const uint32_t flags = r.U32() & 0xFFFFFF;
        const uint32_t count = r.U32();
        uint64_t at = trafDataEnd;
        // The offset is signed. Widened and added modulo 2^64, a negative one steps back from the
        // base; a result outside the file is caught by the limit test in the loop.
        if (flags & 0x01) at = trafBase + uint64_t(int64_t(int32_t(r.U32())));
        uint32_t firstFlags = traf.flags;
        const bool hasFirst = flags & 0x04;
        if (hasFirst) firstFlags = r.U32();
        // Bytes per sample in this run: flags 0x301 announce a duration and a size, so 8. With no
        // per-sample field it is 0, which must not reach Fits because Fits divides by it.
        const size_t entry = size_t(((flags & 0x100) ? 4 : 0) + ((flags & 0x200) ? 4 : 0) +
                                    ((flags & 0x400) ? 4 : 0) + ((flags & 0x800) ? 4 : 0));
        if (r.bad || (entry && !r.Fits(count, entry))) return;
        // Every sample takes a byte at least, so the tables stay within the file's size.
        if (!(flags & 0x200) && traf.size == 0) return;
        // With a default size the count has no table behind it, so the file size bounds it: in a
        // file of 1000000 bytes, samples of 500 allow 2000 at most. A run beyond that is left out
        // without refusing the file.
        if (!(flags & 0x200) && uint64_t(count) > uint64_t(fileSize) / traf.size) return;
        const uint64_t limit = uint64_t(fileSize);
        uint64_t pos = at;
        bool first = true;
        uint32_t added = 0;
        for (uint32_t i = 0; i < count && !r.bad; ++i) {
            const uint32_t duration = (flags & 0x100) ? r.U32() : traf.duration;
            const uint32_t size = (flags & 0x200) ? r.U32() : traf.size;
            uint32_t sampleFlags = (flags & 0x400) ? r.U32() : traf.flags;
            // The composition offset is not used, but must be read to stay in step with the next
            // entry.
            if (flags & 0x800) r.U32();
            // The separate first-sample flags count only when the run has no flags per sample.
            if (first && hasFirst && !(flags & 0x400)) sampleFlags = firstFlags;
            first = false;
            // Leaves before any table is touched, so sizes, durations and sync numbers keep
            // describing the same samples. Comparing with limit - pos avoids an overflow in pos +
            // size.
            if (r.bad || pos > limit || size > limit - pos) break;
            // Added with the first accepted sample, so a run that yields none leaves no empty
            // chunk.
            if (added == 0) t.chunkOffsets.push_back(pos);
            t.sampleSizes.push_back(size);
            // Keeps the table run-length coded, across runs as well: three samples of 3000 become
            // one entry with count 3.
            if (!t.sttsDeltas.empty() && t.sttsDeltas.back() == duration) {
                ++t.sttsCounts.back();
            } else {
                t.sttsCounts.push_back(1);
                t.sttsDeltas.push_back(duration);
            }
            t.mediaDuration += duration;
            // Bit 0x10000 marks a sample that is not a sync sample. Sync numbers count from 1, and
            // the size after the push above is exactly this sample's number.
            if (!(sampleFlags & 0x10000)) t.syncSamples.push_back(uint32_t(t.sampleSizes.size()));
            pos += size;
            ++added;
        }
        trafDataEnd = pos;
        if (added == 0) return;
        const uint32_t chunk = uint32_t(t.chunkOffsets.size());
        // A new entry is written only when the samples per chunk change. Runs of 30, 30 and 12
        // samples give (1, 30) and (3, 12).
        if (t.stscSamplesPerChunk.empty() || t.stscSamplesPerChunk.back() != added) {
            t.stscFirstChunk.push_back(chunk);
            t.stscSamplesPerChunk.push_back(added);
            t.stscDescription.push_back(1);
        }
        // From now on the sizes are in the table, and a non-zero common size would make SampleSize
        // ignore it.
        t.fixedSampleSize = 0;
        t.sampleCount = uint32_t(t.sampleSizes.size());
        t.sttsCount = uint32_t(t.sttsCounts.size());
        t.stscCount = uint32_t(t.stscFirstChunk.size());
        t.offsetCount = chunk;
        t.syncCount = uint32_t(t.syncSamples.size());
        const uint32_t movieScale = f.movie.timescale;
        // Converts from the track's timescale to the movie's: 180000 at 90000 with a movie scale
        // of 1000 gives 2000.
        t.duration = t.timescale && movieScale ? t.mediaDuration * movieScale / t.timescale : 0;
    }

    // Child boxes inside a leaf payload already in memory (stsd entries, avcC, esds).
    void SubWalk(Bytes body, int64_t payloadOffset, size_t from) {
        if (!Deeper()) return;
        size_t pos = from;
        while (f.ok && pos + 8 <= body.size()) {
            const uint64_t size = (uint64_t(body[pos]) << 24) | (uint64_t(body[pos + 1]) << 16) |
                                  (uint64_t(body[pos + 2]) << 8) | body[pos + 3];
            const uint32_t type = (uint32_t(body[pos + 4]) << 24) | (uint32_t(body[pos + 5]) << 16) |
                                  (uint32_t(body[pos + 6]) << 8) | body[pos + 7];
            if (size < 8 || size > body.size() - pos) {
                Broken(QString("box '%1' runs past its parent")
                           .arg(QString::fromStdString(Mp4FourCCText(type))));
                return;
            }
            const Bytes inner = body.Sub(pos + 8, size_t(size) - 8);
            // Leaf and Entry may call back into SubWalk for deeper children; the depth test at the
            // top ends that recursion.
            if (IsReadLeaf(type)) Leaf(Parent(), type, inner, payloadOffset + int64_t(pos) + 8);
            else Entry(Parent(), type, inner, payloadOffset + int64_t(pos) + 8);
            pos += size;
        }
    }

    // Decodes sample descriptions and their configuration boxes. Each branch tests the parent, and
    // the entries also test the track's handler, so hdlr must come before stsd. A type that
    // matches no branch is ignored.
    void Entry(uint32_t parent, uint32_t type, Bytes body, int64_t payloadOffset) {
        ByteReader r{body.data(), body.size()};
        Mp4Track* t = f.CurrentTrack();
        if (!t) return;
        if (type == Mp4FourCC("avc1") && parent == Mp4FourCC("stsd") && t->handlerType == Mp4FourCC("vide")) {
            r.Skip(6);
            t->dataReferenceIndex = r.U16();
            r.Skip(16);
            t->visualWidth = r.U16();
            t->visualHeight = r.U16();
            t->horizontalResolution = r.U32();
            t->verticalResolution = r.U32();
            t->visualReserved2 = r.U32();
            t->frameCount = r.U16();
            // The copy goes around the reader, so the bytes are confirmed first and the position
            // is moved by hand.
            if (r.Has(32)) {
                std::memcpy(t->compressorName, body.data() + r.at, 32);
                r.at += 32;
            }
            t->depth = r.U16();
            t->visualPreDefined = int16_t(r.U16());
            if (r.bad) return Cut(type);
            path.push_back(type);
            // 78 is the sum of the fixed fields read above; the child boxes, avcC among them,
            // begin there.
            SubWalk(body, payloadOffset, 78);
            path.pop_back();
        } else if (type == Mp4FourCC("avcC") && parent == Mp4FourCC("avc1")) {
            t->configurationVersion = r.U8();
            t->profile = r.U8();
            t->profileCompatibility = r.U8();
            t->level = r.U8();
            // The two low bits store the prefix length less one, so 3 means 4 bytes. ReadSample
            // adds the one back.
            t->nalLengthSizeMinusOne = r.U8() & 3;
            // The count is in the low five bits, so at most 31 sets are read.
            const int spsCount = r.U8() & 0x1F;
            for (int i = 0; i < spsCount && !r.bad; ++i) {
                const uint16_t n = r.U16();
                // The set's length is tested before its bytes are copied. On failure bad is
                // already set, which ends both loops and reports the box as cut.
                if (!r.Has(n)) break;
                t->sps.emplace_back(body.begin() + long(r.at), body.begin() + long(r.at + n));
                r.at += n;
            }
            const int ppsCount = r.U8();
            for (int i = 0; i < ppsCount && !r.bad; ++i) {
                const uint16_t n = r.U16();
                if (!r.Has(n)) break;
                t->pps.emplace_back(body.begin() + long(r.at), body.begin() + long(r.at + n));
                r.at += n;
            }
            if (r.bad) Cut(type);
        } else if (type == Mp4FourCC("mp4a") && parent == Mp4FourCC("stsd") &&
                   t->handlerType == Mp4FourCC("soun")) {
            r.Skip(6);
            t->dataReferenceIndex = r.U16();
            // Only version 0 of the description has this layout. Otherwise the fields and children
            // are left unread, and the values below come from what the track already holds.
            if (t->stsdVersionFlags == 0) {
                r.Skip(8);
                t->channelCount = r.U16();
                t->sampleSize = r.U16();
                t->soundPreDefined = r.U32();
                t->sampleRate = r.U32();
                if (r.bad) return Cut(type);
                path.push_back(type);
                // 28 bytes of fixed fields (6 + 2 + 8 + 2 + 2 + 4 + 4) come before the children,
                // where esds is found.
                SubWalk(body, payloadOffset, 28);
                path.pop_back();
            }
            f.soundChannels = int16_t(t->channelCount);
            f.soundSampleBits = int16_t(t->sampleSize);
            // The rate is 16.16 fixed point. Stored rates of 24000 and 22050 are reported as 48000
            // and 44100 for output, while t->sampleRate keeps the stored value.
            uint32_t rate = t->sampleRate >> 16;
            f.soundOutputRate = (rate == 24000 || rate == 22050) ? rate * 2 : rate;
        } else if (type == Mp4FourCC("esds") && parent == Mp4FourCC("mp4a")) {
            r.U32();
            // ES descriptor, then the decoder configuration descriptor inside it.
            if (r.U8() != 0x03) return;
            r.DescriptorLength();
            r.U16();
            const uint8_t esFlags = r.U8();
            // Three optional fields, each announced by a flag bit, lie before the next descriptor.
            // The middle one is a string whose first byte is its length.
            if (esFlags & 0x80) r.Skip(2);
            if (esFlags & 0x40) r.Skip(r.U8());
            if (esFlags & 0x20) r.Skip(2);
            if (r.U8() != 0x04) return;
            r.DescriptorLength();
            r.U8();
            // This word also holds the stream type byte, which the mask removes to leave the
            // 24-bit buffer size.
            t->bufferSize = r.U32() & 0xFFFFFF;
            t->maxBitrate = r.U32();
            t->avgBitrate = r.U32();
            if (r.bad) Cut(type);
        } else if (type == Mp4FourCC("lpcm") && parent == Mp4FourCC("stsd") &&
                   t->handlerType == Mp4FourCC("soun")) {
            r.Skip(8 + 2 + 2 + 4 + 2 + 2 + 2 + 2 + 4 + 4);
            uint64_t bits = r.U64();
            double rate;
            // The rate is stored as a 64-bit float. U64 has already put the bytes in order, so
            // copying the bits gives the value.
            std::memcpy(&rate, &bits, 8);
            const uint32_t channels = r.U32();
            r.U32();
            const uint32_t sampleBits = r.U32();
            if (r.bad) return Cut(type);
            // Written as a negated range test so that NaN fails it too and becomes 0; the casts to
            // integer below need a value in range.
            if (!(rate > 0 && rate < 1e6)) rate = 0;
            t->sampleRate = uint32_t(rate) << 16;
            t->channelCount = uint16_t(channels);
            t->sampleSize = uint16_t(sampleBits);
            f.soundChannels = int16_t(channels);
            f.soundSampleBits = int16_t(sampleBits);
            f.soundOutputRate = uint32_t(rate);
        }
    }

    void Cut(uint32_t type) {
        Broken(QString("box '%1' cut short").arg(QString::fromStdString(Mp4FourCCText(type))));
    }
};

bool Mp4File::Open(const QString& path) {
    // The same file, already parsed, is not parsed again. It may be closed at this point;
    // StartReading opens it when needed.
    if (file_.fileName() == path && ok && VideoTrack() && !movie.ranges.empty()) return true;
    Reset();
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return Fail("cannot open " + path);
    Mp4Parser parser{*this, file_.size(), {}, {}, false, 0, 0, 0, 0, {}};
    parser.Walk(0, 0, parser.fileSize);
    // Only the parsed tables are kept. The file name stays set, which lets StartReading open the
    // file again.
    file_.close();
    // A fragmented file's rate and length come from its fragments.
    if (Mp4Track* v = VideoTrack(); v && parser.fragmented) {
        // Run has extended these tables since stts was read, so the sums cover all fragments. A
        // rate already found from stts is kept.
        uint64_t samples = 0, total = 0;
        for (size_t i = 0; i < v->sttsCounts.size(); ++i) {
            samples += v->sttsCounts[i];
            total += uint64_t(v->sttsCounts[i]) * v->sttsDeltas[i];
        }
        if (samples && total / samples && frameRate == 0)
            frameRate = uint32_t(uint64_t(v->timescale) * 1000 / (total / samples));
        // Takes the longer of the two, since the movie header of a fragmented file may state no
        // length or only that of its first part.
        movie.duration = std::max(movie.duration, v->duration);
    }
    // The test in mdhd covers only tracks that have that box; this one covers every track with
    // samples, whatever boxes it came with.
    for (auto& kv : movie.tracks)
        if (ok && kv.second.timescale == 0 && (kv.second.sampleCount || !kv.second.sttsCounts.empty()))
            Fail(QString("track %1 has timescale 0").arg(kv.first));
    return ok;
}

// Where each video sample lies, from stsc, stco/co64 and stsz; every sample must
// lie inside the file. Kept per chunk (the first sample of each), never per
// sample: a table of tiny samples would otherwise cost more than the file holds.
bool Mp4File::LocateSamples() {
    // Cleared first, so that after any failure sampleTotal_ is 0 and ReadSample finds nothing to
    // read.
    chunkFirstSample_.clear();
    sampleTotal_ = 0;
    Mp4Track* t = VideoTrack();
    if (!t) return false;
    const uint64_t fileSize = uint64_t(file_.size());
    const uint32_t n = t->sampleCount;
    // Later code indexes sampleSizes by sample number without a test of its own and relies on this
    // one.
    if (t->fixedSampleSize == 0 && t->sampleSizes.size() < n) return Fail("sample sizes missing");
    if (t->fixedSampleSize != 0 && uint64_t(n) > fileSize / t->fixedSampleSize)
        return Fail("sample count beyond the file");
    // Index of the stsc entry in force. It only moves forward as chunks are counted: with entries
    // (1, 30) and (3, 12), chunks 1 and 2 use the first and chunk 3 the second.
    size_t entry = 0;
    uint64_t placed = 0;
    for (uint32_t chunk = 1; chunk <= t->chunkOffsets.size() && placed < n; ++chunk) {
        while (entry + 1 < t->stscFirstChunk.size() && t->stscFirstChunk[entry + 1] <= chunk) ++entry;
        if (t->stscFirstChunk.empty()) break;
        // The last chunk may promise more samples than remain, so it is clipped to them.
        const uint64_t inChunk = std::min<uint64_t>(t->stscSamplesPerChunk[entry], n - placed);
        const uint64_t at = t->chunkOffsets[chunk - 1];
        uint64_t bytes = 0;
        if (t->fixedSampleSize) {
            bytes = inChunk * t->fixedSampleSize;
        } else {
            // placed moves on with every chunk, so each size is added once over the whole run.
            for (uint64_t i = placed; i < placed + inChunk; ++i) bytes += t->sampleSizes[i];
        }
        if (at > fileSize || bytes > fileSize - at) return Fail("sample lies beyond the end of the file");
        // For chunks of 30, 30 and 12 samples the list becomes 0, 30, 60. It never decreases,
        // which the binary search in SampleOffset needs.
        chunkFirstSample_.push_back(uint32_t(placed));
        placed += inChunk;
    }
    if (placed < n) return Fail("sample tables disagree");
    sampleTotal_ = n;
    cursorSample_ = 0;
    cursorChunk_ = 0;
    cursorOffset_ = chunkFirstSample_.empty() ? 0 : t->chunkOffsets[0];
    SkipEmptyChunks();
    return true;
}

uint32_t Mp4File::SampleSize(uint32_t index) {
    Mp4Track* t = VideoTrack();
    if (!t) return 0;
    // index must be below sampleTotal_ when the sizes are in the table; it is not checked here.
    return t->fixedSampleSize ? t->fixedSampleSize : t->sampleSizes[index];
}

// The cursor past chunks that hold no sample (a samples-per-chunk of 0).
void Mp4File::SkipEmptyChunks() {
    Mp4Track* t = VideoTrack();
    // Also takes the cursor from the end of one chunk to the start of the next. With first samples
    // 0, 0, 5 and the cursor at sample 0, it moves to the second chunk, because the first holds
    // nothing.
    while (t && cursorChunk_ + 1 < chunkFirstSample_.size() &&
           chunkFirstSample_[cursorChunk_ + 1] <= cursorSample_) {
        ++cursorChunk_;
        cursorOffset_ = t->chunkOffsets[cursorChunk_];
    }
}

uint64_t Mp4File::SampleOffset(uint32_t index) {
    Mp4Track* t = VideoTrack();
    if (!t || chunkFirstSample_.empty()) return 0;
    // Reading in order hits the cursor and costs nothing. Otherwise the last chunk starting at or
    // before index is found and the sizes up to index are added: with first samples 0, 30, 60 and
    // index 40, chunk index 1 is taken and samples 30 to 39 are summed. The first entry is 0, so
    // the search never lands before the list.
    if (index != cursorSample_) {
        const auto it = std::upper_bound(chunkFirstSample_.begin(), chunkFirstSample_.end(), index);
        cursorChunk_ = size_t(it - chunkFirstSample_.begin()) - 1;
        cursorSample_ = chunkFirstSample_[cursorChunk_];
        cursorOffset_ = t->chunkOffsets[cursorChunk_];
        for (; cursorSample_ < index; ++cursorSample_) cursorOffset_ += SampleSize(cursorSample_);
    }
    return cursorOffset_;
}

void Mp4File::AdvanceCursor() {
    // The size belongs to the sample being left, so it must be added before the number goes up.
    cursorOffset_ += SampleSize(cursorSample_);
    ++cursorSample_;
    SkipEmptyChunks();
}

// Has to succeed before ReadSample or SeekToKeyBefore can work: it reopens the file that Open
// closed, resets the position and builds the chunk list.
bool Mp4File::StartReading() {
    if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly)) return Fail("cannot open " + file_.fileName());
    if (!VideoTrack()) return Fail("no video track");
    if (movie.ranges.empty()) return Fail("no media data");
    if (!ok) return false;
    movie.currentTrackId = movie.videoTrackId;
    bytesLeft = int64_t(movie.ranges[0].size);
    samplesRead = 0;
    current_.clear();
    currentAt_ = 0;
    unitEndsSample_ = true;
    if (!LocateSamples()) return false;
    return file_.seek(movie.ranges[0].offset);
}

// Returns one length-prefixed unit, not a whole sample. current_ holds the sample being cut up and
// currentAt_ the place in it; a new sample is loaded once the old one is used up.
std::vector<uint8_t> Mp4File::ReadSample() {
    Mp4Track* t = VideoTrack();
    if (!t || !file_.isOpen()) return {};
    const size_t lengthBytes = size_t(t->nalLengthSizeMinusOne) + 1;
    // A loop and not a single test, so that samples of size 0 are passed over.
    while (currentAt_ >= current_.size()) {
        if (samplesRead >= sampleTotal_) return {};
        const uint32_t size = SampleSize(samplesRead);
        current_.resize(size);
        currentAt_ = 0;
        if (!file_.seek(int64_t(SampleOffset(samplesRead))) ||
            file_.read(reinterpret_cast<char*>(current_.data()), size) != int64_t(size)) {
            current_.clear();
            Fail("read error");
            return {};
        }
        // SampleOffset has just put the cursor on this sample; moving it on lets the next call
        // find its offset without a search.
        AdvanceCursor();
        ++samplesRead;
        bytesRead_ += size;
        bytesLeft -= int64_t(size);
    }
    // Too few bytes for a length prefix: the rest of this sample is dropped, and the next call
    // goes on with the following one.
    if (current_.size() - currentAt_ < lengthBytes) {
        current_.clear();
        return {};
    }
    uint32_t n = 0;
    // With a 4-byte prefix, 00 00 02 10 gives 528, and that many bytes are returned as the unit.
    for (size_t i = 0; i < lengthBytes; ++i) n = (n << 8) | current_[currentAt_ + i];
    currentAt_ += lengthBytes;
    // A start code (length 1) or a length past the sample ends the data.
    if (n == 1 || n > current_.size() - currentAt_) {
        current_.clear();
        currentAt_ = 0;
        // Marks everything as read, so further calls return nothing until a seek or a new start.
        samplesRead = sampleTotal_;
        return {};
    }
    std::vector<uint8_t> unit(current_.begin() + long(currentAt_), current_.begin() + long(currentAt_ + n));
    currentAt_ += n;
    // True when the unit just returned was the last one of its sample.
    unitEndsSample_ = currentAt_ >= current_.size();
    return unit;
}

// Duration, in 90000ths of a second, of the sample loaded last. The entry reached is remembered
// between calls, although the method is const.
int64_t Mp4File::SampleDuration() const {
    auto it = movie.tracks.find(movie.videoTrackId);
    if (it != movie.tracks.end() && samplesRead > 0) {
        const Mp4Track& t = it->second;
        // Follows the reading entry by entry: a table of many entries costs no
        // walk from its start per sample.
        const uint64_t k = samplesRead - 1;
        // A seek backwards puts k before the remembered entry, so the search starts over.
        if (k < sttsBefore_ || sttsEntry_ > t.sttsCounts.size()) sttsEntry_ = 0, sttsBefore_ = 0;
        // With entries (3, 3000) and (2, 1500), k = 3 is not below 0 + 3, so the second entry is
        // taken with 3 samples before it.
        while (sttsEntry_ < t.sttsCounts.size() && k >= sttsBefore_ + t.sttsCounts[sttsEntry_])
            sttsBefore_ += t.sttsCounts[sttsEntry_++];
        if (sttsEntry_ < t.sttsCounts.size()) {
            const int64_t delta = t.sttsDeltas[sttsEntry_];
            if (t.timescale == 90000) return delta;
            // A delta of 40 at timescale 1000 becomes 40 * 90000 / 1000 = 3600.
            return t.timescale ? delta * 90000 / t.timescale : 0;
        }
    }
    // Without a table entry the rate decides. It is in thousandths of a frame per second, so 30000
    // gives 90000000 / 30000 = 3000.
    return frameRate ? int64_t(90000000 / frameRate) : 0;
}

// Takes and returns times in 90000ths of a second. The result is the start of the chosen key
// sample, usually earlier than asked, and the next ReadSample begins there; -1 means that nothing
// was moved.
int64_t Mp4File::SeekToKeyBefore(int64_t ticks) {
    Mp4Track* t = VideoTrack();
    if (!t || !file_.isOpen() || sampleTotal_ == 0 || t->timescale == 0 || ticks < 0) return -1;
    const uint64_t target = uint64_t(ticks) * t->timescale / 90000;
    // The sample that holds the target time.
    uint64_t start = 0, before = 0;
    // Stays at the last sample when the target lies beyond the end of the table.
    uint64_t index = sampleTotal_ - 1;
    for (size_t i = 0; i < t->sttsCounts.size(); ++i) {
        const uint64_t count = t->sttsCounts[i], delta = t->sttsDeltas[i];
        if (delta != 0 && start + count * delta > target) {
            // With 10 samples of 3000 and a target of 7500, 7500 / 3000 gives sample 2, which runs
            // from 6000 to 9000. Entries with delta 0 never get here, so the division holds.
            index = before + (target - start) / delta;
            break;
        }
        start += count * delta;
        before += count;
    }
    // The duration table may count more samples than the size table has.
    index = std::min<uint64_t>(index, sampleTotal_ - 1);
    // The last sync sample (numbered from 1) not after it; without the table every
    // sample is a key picture.
    uint64_t key = index;
    if (!t->syncSamples.empty()) {
        // For sync samples 1, 31, 61 and index 45, the search for 46 stops at 61; the one before
        // is 31, so key is 30 counted from 0.
        const auto at = std::upper_bound(t->syncSamples.begin(), t->syncSamples.end(), uint32_t(index + 1));
        key = at == t->syncSamples.begin() ? 0 : uint64_t(*(at - 1)) - 1;
        if (key > index) key = 0;   // an unordered table: from the start
    }
    // Adds up the durations of the samples before key, taking only part of the last entry needed.
    uint64_t keyStart = 0, seen = 0;
    for (size_t i = 0; i < t->sttsCounts.size() && seen < key; ++i) {
        const uint64_t n = std::min<uint64_t>(t->sttsCounts[i], key - seen);
        keyStart += n * t->sttsDeltas[i];
        seen += n;
    }
    samplesRead = uint32_t(key);
    current_.clear();
    currentAt_ = 0;
    unitEndsSample_ = true;
    // Called for its effect alone: it moves the cursor to the key sample, and the offset is not
    // needed here.
    SampleOffset(uint32_t(key));
    return int64_t(t->timescale == 90000 ? keyStart : keyStart * 90000 / t->timescale);
}

// Only the first parameter set is handed out, as a copy; the result is empty when there is no
// video track or no set.
std::vector<uint8_t> Mp4File::Sps() {
    Mp4Track* t = VideoTrack();
    return t && !t->sps.empty() ? t->sps.front() : std::vector<uint8_t>();
}

std::vector<uint8_t> Mp4File::Pps() {
    Mp4Track* t = VideoTrack();
    return t && !t->pps.empty() ? t->pps.front() : std::vector<uint8_t>();
}

// Works on the current track, not necessarily the video track, and takes milliseconds. For a time
// past the end it returns the number of samples in the table, one more than the last index.
uint32_t Mp4File::SampleOfTime(uint32_t ms) {
    Mp4Track* t = CurrentTrack();
    if (!t) return 0;
    // 500 ms at timescale 90000 is 500 * 90000 / 1000 = 45000.
    const uint64_t target = t->timescale == 1000 ? ms : uint64_t(ms) * t->timescale / 1000;
    uint64_t c = 0, before = 0;
    for (size_t i = 0; i < t->sttsCounts.size(); ++i) {
        const uint64_t count = t->sttsCounts[i], delta = t->sttsDeltas[i];
        if (c + count * delta > target && delta != 0) return uint32_t((target - c) / delta + before);
        c += count * delta;
        before += count;
    }
    return uint32_t(before);
}

// The sum of the sizes of the track's samples before the given time, not a position in the file.
// For a time past the last sample it gives the size of the first media range.
int64_t Mp4File::OffsetOfTime(uint32_t ms) {
    Mp4Track* t = CurrentTrack();
    if (!t || movie.ranges.empty()) return 0;
    const uint32_t total = t->fixedSampleSize ? t->sampleCount : uint32_t(t->sampleSizes.size());
    const uint32_t index = SampleOfTime(ms);
    if (index >= total) return int64_t(movie.ranges[0].size);
    if (t->fixedSampleSize) return int64_t(uint64_t(t->fixedSampleSize) * index);
    int64_t sum = 0;
    for (uint32_t i = 0; i < index; ++i) sum += t->sampleSizes[i];
    return sum;
}

// The parsed tables and the file name remain, so StartReading can open the file again.
void Mp4File::Close() { file_.close(); }
