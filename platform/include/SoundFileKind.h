#pragma once
#include <cstddef>
#include <string>

// The kind of a sound file, told one way wherever a sound is played or
// checked: the player's sound system and sequencer, the widget and the title
// check. A file's first bytes decide (a RIFF WAVE header, an Ogg page, a
// standard MIDI header), so that a file is played as what it is whatever its
// name; a file that cannot be read, or whose bytes are none of these, goes
// by its extension in any letter case.
class SoundFileKind {
 public:
  enum eKind { eUnknown = 0, eWav, eOgg, eMidi };

  // A sound file opened for reading, with its kind; `fd` is the caller's
  // to close, -1 when the file is not there, not admitted or not a file.
  struct Opened {
    eKind kind = eUnknown;
    int fd = -1;
  };

  // The kind of the file `path` names. Nothing stays open.
  static eKind Of(const std::string& path);
  // Opens the file and tells its kind, for a player that goes on to decode
  // it from the same descriptor.
  static Opened Open(const std::string& path);
  // The kind the first bytes of a file show, eUnknown for none.
  static eKind OfBytes(const unsigned char* bytes, std::size_t size);
  // The kind the name's extension gives: ".wav" or ".wave", ".ogg" or
  // ".oga", ".mid" or ".midi", after a name of at least one character.
  static eKind OfName(const std::string& path);
};
