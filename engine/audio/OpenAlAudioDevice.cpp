/*
 * Plays clips through OpenAL sources and buffers. Open makes the device and context and hands both
 * to an OpenAlDevice, which frees them when destroyed. Play takes a free source from the pool,
 * finds or uploads the clip's buffer, applies the settings and starts the source. Nothing reports
 * the end of a sound: a voice keeps its id and clip until Stop, or until FreeVoice finds its
 * source no longer sounding and reuses it. Without OpenAL in the build, Open only logs a warning
 * and returns null.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include "engine/core/Log.h"

#if HAYRIDE_HAS_OPENAL

#include <AL/al.h>
#include <AL/alc.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <cstdlib>
#endif

#include <algorithm>
#include <vector>

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
// libasound's error handler type (alsa/error.h), declared here so that no ALSA header is needed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card OpenAL's back ends print their own errors to stderr (about ten lines from
// ALSA and OpenAL) before our one warning says the game runs silent: quieten both before the device
// opens. OpenAL reads ALSOFT_LOGLEVEL at its first call, so a value the user set still wins.
// libasound is loaded by OpenAL's back ends (or already linked through them), so setting its handler
// here reaches the instance they use; the handle is kept for the process's life.
void QuietenSoundLibraries() {
#ifndef __EMSCRIPTEN__
    static bool done = false;
    if (done) return;
    done = true;
    // The last argument, 0, tells setenv not to overwrite a value already present.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(IgnoreAlsaError);
    }
#endif
}

// Sections: buffers (one per clip) · voices (a pool of sources) · the device

class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // Room for the whole pool up front means push_back never reallocates, so the Voice
        // pointers handed out by FreeVoice stay valid.
        voices_.reserve(OpenAlAudioDevice::kMaxVoices);
    }
    // The order matters: AL calls act on the current context, a buffer cannot be deleted while a
    // source still uses it, and the context has to go before its device is closed.
    ~OpenAlDevice() override {
        alcMakeContextCurrent(context_);
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    VoiceId Play(const PlayRequest& request) override {
        if (!request.clip || request.clip->sampleCount() == 0) return 0;
        Voice* voice = FreeVoice();
        if (!voice) {
            // Logged for the first dropped sound only; the flag is not reset for the device's
            // life.
            if (!warnedFull_) Log::Warning("audio: every voice is busy; a sound was dropped");
            warnedFull_ = true;
            return 0;
        }
        ALuint buffer = BufferFor(request.clip);
        // FreeVoice has already released the voice, so leaving here keeps it free with id 0.
        if (buffer == 0) return 0;
        // Holding the clip keeps its buffer out of DropExpiredBuffers while the source uses it.
        voice->clip = request.clip;
        voice->id = NextId();
        alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(*voice, request.volume, request.pitch, request.loop, request.muted);
        alSourcePlay(voice->source);
        // A sound requested during a pause is started and paused at once, which puts it in
        // AL_PAUSED, the state SetPaused(false) looks for.
        if (paused_) alSourcePause(voice->source);
        return voice->id;
    }

    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) {
            alSourceStop(v->source);
            Release(*v);
        }
    }

    // A finished voice may still carry its id, so the source's state decides. Free voices have id
    // 0, hence the check that keeps an id of 0 from matching them.
    bool IsPlaying(VoiceId id, double /*now*/) const override {
        for (const Voice& v : voices_)
            if (v.id == id && id != 0) return Sounding(v);
        return false;
    }

    void SetVoice(VoiceId id, float volume, float pitch, bool loop, bool muted) override {
        if (Voice* v = Find(id)) Apply(*v, volume, pitch, loop, muted);
    }

    void SetPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        for (Voice& v : voices_) {
            if (v.id == 0) continue;
            ALint state = State(v);
            if (paused && state == AL_PLAYING) alSourcePause(v.source);
            // Only paused sources resume; calling alSourcePlay on one that had finished would play
            // it again from the start.
            if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
        }
    }

    // The listener's gain scales every source, so the voices need no update.
    void SetMasterVolume(float volume) override { alListenerf(AL_GAIN, std::max(volume, 0.0f)); }

private:
    // ---- buffers ----
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        // Compared by address without locking clip. A new clip may be allocated where a dead one
        // was, so a match counts only while clip has not expired.
        const AudioClip* key;
        ALuint buffer;
    };

    ALuint BufferFor(const AudioClipRef& clip) {
        for (Buffer& b : buffers_)
            if (b.key == clip.get() && !b.clip.expired()) return b.buffer;
        DropExpiredBuffers();
        ALuint buffer = 0;
        // Clears any earlier error, so the check below reports only this buffer's creation and
        // upload.
        alGetError();
        alGenBuffers(1, &buffer);
        std::vector<int16_t> pcm = clip->ToPcm16();
        // The size is in bytes: 22050 samples make 44100.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("audio: cannot upload clip '" + clip->name() + "'");
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_.push_back({clip, clip.get(), buffer});
        return buffer;
    }

    // A buffer whose clip is gone is no longer attached to any source: voices hold their clip.
    void DropExpiredBuffers() {
        std::erase_if(buffers_, [](Buffer& b) {
            if (!b.clip.expired()) return false;
            alDeleteBuffers(1, &b.buffer);
            return true;
        });
    }

    // ---- voices ----
    struct Voice {
        ALuint source = 0;
        VoiceId id = 0;  // 0 while free
        AudioClipRef clip;
    };

    ALint State(const Voice& v) const {
        // Stays AL_STOPPED if the query fails, so the voice then counts as finished.
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }
    bool Sounding(const Voice& v) const {
        ALint state = State(v);
        // Paused voices count as sounding, or new requests during an app pause would take over
        // their sources.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    // Reuses the first free or finished source and creates one only when there is none, up to
    // kMaxVoices. Null when all are sounding or OpenAL refuses another source.
    Voice* FreeVoice() {
        for (Voice& v : voices_)
            if (v.id == 0 || !Sounding(v)) {
                Release(v);
                return &v;
            }
        if (voices_.size() >= static_cast<size_t>(OpenAlAudioDevice::kMaxVoices)) return nullptr;
        Voice v;
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        // Every sound plays at the listener.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        voices_.push_back(v);
        return &voices_.back();
    }

    // OpenAL refuses to change the buffer of a playing or paused source, so callers stop it first
    // or have seen that it no longer sounds. The buffer is detached before the clip is let go,
    // since losing the last reference allows the buffer to be deleted.
    void Release(Voice& v) {
        if (v.id == 0 && !v.clip) return;
        alSourcei(v.source, AL_BUFFER, 0);
        v.id = 0;
        v.clip.reset();
    }

    Voice* Find(VoiceId id) {
        if (id == 0) return nullptr;
        for (Voice& v : voices_)
            if (v.id == id) return &v;
        return nullptr;
    }

    void Apply(Voice& v, float volume, float pitch, bool loop, bool muted) {
        // Muting sets the gain to 0 instead of stopping, so the sound keeps its course and can be
        // heard again midway.
        alSourcef(v.source, AL_GAIN, muted ? 0.0f : std::max(volume, 0.0f));
        alSourcef(v.source, AL_PITCH, std::max(pitch, kMinimumPitch));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    VoiceId NextId() {
        // Skips 0 when the counter wraps, because 0 marks a free voice.
        if (++nextId_ == 0) ++nextId_;
        return nextId_;
    }

    // ---- the device ----
    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::vector<Buffer> buffers_;
    VoiceId nextId_ = 0;
    bool paused_ = false;
    bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAlAudioDevice::Open() {
    QuietenSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("audio: no sound device; running silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The context may exist and yet fail to become current; it is destroyed before the device
        // is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warning("audio: cannot start the sound device; running silent");
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine

#else

namespace engine {

std::unique_ptr<AudioDevice> OpenAlAudioDevice::Open() {
    Log::Warning("audio: built without OpenAL; running silent");
    return nullptr;
}

}  // namespace engine

#endif
