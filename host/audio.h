// The speaker heard through the host's sound device. The front-ends call feed() from their main
// loop; without a device the speaker is silent and nothing is reported.
#pragma once

namespace host::audio {

// Sound is wanted: the device is opened when the speaker first sounds, so that programs
// without sound never touch it and start no slower.
void enable();
// Queues the speaker's sound up to the clock's present time.
void feed();
// The longest a wait may sleep, at most `timeout_ms` (-1: without end), before the sound needs
// feeding again.
int sleep_limit_ms(int timeout_ms);
// Lets what is queued play out (briefly) and closes the device.
void close();

}  // namespace host::audio
