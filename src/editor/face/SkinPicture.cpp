/*
 * Loads embedded pictures and draws them without making the message thread wait for resampling. A
 * draw uses the resampled copy if it matches the wanted device pixels; otherwise it paints the
 * source at once and may queue a job. The job puts its result in a Shared record, then posts a
 * message that repaints the owner, and that repaint picks up the copy. Both sides hold the record
 * by shared_ptr, so either may end first. FilmStrip builds on this with one picture per frame and
 * a recency list that decides which frame to drop.
 */
#include "editor/face/SkinPicture.h"

#include "editor/shell/ImageResampling.h"

#include <mutex>

namespace skin
{
namespace
{
constexpr int maxCachedFrames = 24; // resampled knob frames kept a strip
}

juce::Image decodeAsset(const tonedial::ProductInfo& product, const char* assetName)
{
    // Decoded once and shared through JUCE's image cache while it keeps them: a second editor reuses
    // the pictures. Nothing draws into a decoded picture, so sharing it is safe.
    const auto key = (juce::String(assetName) + "@" + product.name + "@tonedial_assets").hashCode64();
    if (auto cached = juce::ImageCache::getFromHashCode(key); cached.isValid())
        return cached;
    const auto resource = tonedial::getBinaryResource(product.assets, assetName);
    if (resource.data == nullptr)
        return {};
    auto image = juce::ImageFileFormat::loadFrom(resource.data, (size_t)resource.size);
    // Other formats, such as single-channel, become ARGB, so callers get only RGB or ARGB images.
    if (image.isValid() && image.getFormat() != juce::Image::ARGB && image.getFormat() != juce::Image::RGB)
        image = image.convertedToFormat(juce::Image::ARGB);
    // A failed decode is not cached, so the next call tries again.
    if (image.isValid())
        juce::ImageCache::addImageToCache(image, key);
    return image;
}

std::shared_ptr<juce::ThreadPool> resamplingPool()
{
    static std::mutex lock;
    // Weak, so this static does not keep the thread alive; the pictures' shared pointers do. When
    // the last one goes, the pool ends, and a later call makes a new one.
    static std::weak_ptr<juce::ThreadPool> current;
    const std::scoped_lock hold(lock);
    if (auto live = current.lock())
        return live;
    // With a single worker thread, resampling jobs run one after another.
    auto made = std::make_shared<juce::ThreadPool>(1, 0, juce::Thread::Priority::low);
    current = made;
    return made;
}

// What a resampling job hands back. The job keeps it alive; the picture reads it on the message thread.
struct SkinPicture::Shared
{
    juce::CriticalSection lock;
    juce::Image scaled;          // guarded by lock
    juce::Point<int> wantedSize; // message thread
    bool jobPending = false;     // message thread
    juce::Component::SafePointer<juce::Component> owner;
};

SkinPicture::SkinPicture(juce::Component& ownerToRepaint, juce::Image sourceImage)
{
    setImage(ownerToRepaint, std::move(sourceImage));
}

SkinPicture::~SkinPicture() = default;

void SkinPicture::setImage(juce::Component& ownerToRepaint, juce::Image sourceImage)
{
    owner = &ownerToRepaint;
    source = std::move(sourceImage);
    // A fresh record for each image: a job still running for the old picture writes into the old
    // record, so its result can never be drawn as the new picture.
    shared = std::make_shared<Shared>();
    if (pool == nullptr)
        pool = resamplingPool();
    shared->owner = owner;
}

bool SkinPicture::hasScaledCopyFor(juce::Rectangle<float> area) const
{
    if (shared == nullptr)
        return false;
    const juce::ScopedLock hold(shared->lock);
    return shared->scaled.isValid() && shared->scaled.getWidth() == juce::roundToInt(area.getWidth()) &&
           shared->scaled.getHeight() == juce::roundToInt(area.getHeight());
}

void SkinPicture::draw(juce::Graphics& g, juce::Rectangle<float> area, float opacity)
{
    // A valid source also means setImage has run, so shared and pool are not null below this
    // point.
    if (!source.isValid() || area.isEmpty() || opacity <= 0.0f)
        return;
    // Device pixels: on a display scaled by 2 the copy is made at twice the logical size.
    const float deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Point<int> wanted{juce::roundToInt(area.getWidth() * deviceScale),
                                  juce::roundToInt(area.getHeight() * deviceScale)};
    juce::Image scaled;
    {
        const juce::ScopedLock hold(shared->lock);
        // Copies only the image handle, since JUCE images are reference-counted; the lock is held
        // briefly and not during drawing.
        scaled = shared->scaled;
    }
    g.setOpacity(opacity);
    if (scaled.isValid() && scaled.getWidth() == wanted.x && scaled.getHeight() == wanted.y)
    {
        g.drawImage(scaled, area, juce::RectanglePlacement::stretchToFit);
        return;
    }
    // At exactly the source's own size no resampling is needed, so no job is queued.
    if (wanted == juce::Point<int>{source.getWidth(), source.getHeight()})
    {
        g.drawImage(source, area, juce::RectanglePlacement::stretchToFit);
        return;
    }
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    g.drawImage(source, area, juce::RectanglePlacement::stretchToFit);
    // Repaints at an unchanged size while a job is pending do not queue the same work again.
    if (shared->jobPending && shared->wantedSize == wanted)
        return;
    shared->wantedSize = wanted;
    shared->jobPending = true;
    auto job = shared;
    auto image = source;
    // The job captures the record, the image and the size, but neither the SkinPicture nor the
    // pool. The picture may be destroyed meanwhile, and the worker never holds the last reference
    // to its own pool.
    pool->addJob(
        [job, image, wanted]
        {
            auto result = resampleImage(image, wanted.x, wanted.y);
            {
                const juce::ScopedLock hold(job->lock);
                job->scaled = result;
            }
            juce::MessageManager::callAsync(
                [job]
                {
                    job->jobPending = false;
                    // The owner may have been deleted since the job was queued; the SafePointer
                    // then gives null and nothing is repainted.
                    if (auto* c = job->owner.getComponent())
                        c->repaint();
                });
        });
}

FilmStrip::FilmStrip(const tonedial::ProductInfo& productInfo, const juce::String& framePrefix, int frameCount)
    : product(productInfo), prefix(framePrefix), numFrames(frameCount)
{
}

juce::Image FilmStrip::frameSource(int frame)
{
    // Frame 7 becomes the prefix followed by "0007_png".
    const auto name = prefix + juce::String(frame).paddedLeft('0', 4) + "_png";
    return decodeAsset(product, name.toRawUTF8());
}

void FilmStrip::draw(juce::Graphics& g, juce::Component& owner, int frame, juce::Rectangle<float> area)
{
    frame = juce::jlimit(0, numFrames - 1, frame);
    auto found = frames.find(frame);
    if (found == frames.end())
    {
        found = frames.emplace(frame, std::make_unique<SkinPicture>(owner, frameSource(frame))).first;
        // The new frame is not yet in recentlyUsed, so it cannot be the one dropped. The 25th
        // frame evicts the least recently drawn one, leaving 24, and erasing from a std::map keeps
        // the iterator found valid.
        if ((int)frames.size() > maxCachedFrames)
        {
            frames.erase(recentlyUsed.back());
            recentlyUsed.pop_back();
        }
    }
    else
        recentlyUsed.remove(frame);
    // Completes the rule that map and list hold the same frames, each once: a known frame was
    // removed from its old place just above.
    recentlyUsed.push_front(frame);
    found->second->draw(g, area);
}
} // namespace skin
