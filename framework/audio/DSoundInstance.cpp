/*
 * Plays one sound through a private duplicate of the sound's buffer. Volume changes go through
 * ApplyVolume, which multiplies three factors and sets the resulting attenuation on the duplicate.
 * Play, Stop and IsReleased keep the played, auto-release and released flags, from which the
 * manager learns when the channel can be reused.
 */
#include "framework/audio/DSoundInstance.h"

#include <algorithm>
#include <cmath>

#include "framework/audio/DSoundManager.h"

namespace Zuvi {

DSoundInstance::DSoundInstance(DSoundManager* manager, Platform::SoundBuffer* source)
    : mManager(manager), mSourceBuffer(source) {}

std::unique_ptr<DSoundInstance> DSoundInstance::Create(DSoundManager* manager, Platform::SoundBuffer* source) {
  std::unique_ptr<DSoundInstance> inst(new DSoundInstance(manager, source));
  if (source) {
    inst->mOwnBuffer = source->Duplicate();
    if (!inst->mOwnBuffer) return nullptr;
    inst->mSourceFrequency = inst->mOwnBuffer->Frequency();
  }
  inst->ApplyVolume();
  return inst;
}

DSoundInstance::~DSoundInstance() = default;

// Full volume x = 1 gives log10(10) - 1 = 0, x = 0.5 gives -605, and x = 0 gives -2333, which
// becomes kSilence.
int DSoundInstance::VolumeToAttenuation(double x) {
  int att = static_cast<int>((std::log10(x * 9.0 + 1.0) - 1.0) * 2333.0);
  if (att < -2000) att = Platform::kSilence;
  return att;
}

void DSoundInstance::ApplyVolume() {
  if (!mOwnBuffer) return;
  const double x = mManager->GlobalVolume() * mVolume * mBaseVolume;
  // Above full volume the buffer cannot go: it plays at full volume.
  mOwnBuffer->SetVolume(std::min(VolumeToAttenuation(x), 0));
}

void DSoundInstance::Release() {
  Stop();
  mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume) {
  mBaseVolume = volume;
  ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan) {
  mBasePan = pan;
  if (mOwnBuffer) mOwnBuffer->SetPan(mBasePan + mPan);
}

// Starts from mSourceFrequency, so repeated shifts do not add up; 12 semitones turn 44100 Hz into
// about 88200.
void DSoundInstance::ShiftPitch(double semitones) {
  if (!mOwnBuffer) return;
  double f = mSourceFrequency * std::pow(1.0594630943592953, semitones);
  f = std::clamp(f, 100.0, 100000.0);
  mOwnBuffer->SetFrequency(static_cast<uint32_t>(f));
}

void DSoundInstance::SetVolume(double volume) {
  mVolume = volume;
  ApplyVolume();
}

void DSoundInstance::SetPan(int pan) {
  mPan = pan;
  if (mOwnBuffer) mOwnBuffer->SetPan(mBasePan + mPan);
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
  Stop();
  mPlayed = true;
  // Set after Stop, which clears the flag.
  mAutoRelease = autoRelease;
  if (!mOwnBuffer) return false;
  return mOwnBuffer->Play(looping);
}

void DSoundInstance::Stop() {
  if (mOwnBuffer) {
    mOwnBuffer->Stop();
    mOwnBuffer->SetPosition(0);
  }
  mAutoRelease = false;
}

bool DSoundInstance::IsPlaying() { return mPlayed && mOwnBuffer && mOwnBuffer->IsPlaying(); }

bool DSoundInstance::IsReleased() {
  // mPlayed keeps an instance marked for auto-release before its first Play from being reclaimed
  // as finished.
  if (!mReleased && mAutoRelease && mPlayed && !IsPlaying()) Release();
  return mReleased;
}

double DSoundInstance::GetVolume() { return mVolume; }

}  // namespace Zuvi
