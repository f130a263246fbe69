-- Run by check.sh through Ardour's headless Lua session tool, once a product. Ardour's dummy audio
-- engine plays a steady 1 kHz sine into a mono track with the plug-in on it (one input, two outputs).
-- The script checks that sound comes through at its defaults, that moving the output volume changes
-- it, and that a saved and reloaded session has the same value and the same level. It prints "passed"
-- last.
local folder, name = os.getenv("SESSION_DIR"), os.getenv("PLUGIN")
local settleMicroseconds = 1500000 -- past the plug-in's power fade and the meter's fall
local readings, readingMicroseconds = 8, 250000
local audibleDb = -60               -- silence reads about -130 dB; the quiet sine comes through far louder
local changedDb = 3                 -- the volume change must move the level at least this much
local sameDb = 0.5                  -- a reloaded session plays within this of the saved one
local volumeName = "Output Volume"

local function startEngine()
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  assert(backend, "no dummy audio engine")
  backend:set_device_name("Sine Wave 1K, 1/3 Oct")
end

-- The track's loudest peak in dB on its first audio output over two seconds, once the sound has
-- settled: the delay's modulated repeats move a single reading by a decibel. The plug-in takes and
-- gives MIDI too, and the meter lists MIDI channels before audio ones.
local function level(track)
  ARDOUR.LuaAPI.usleep(settleMicroseconds)
  local midiChannels = track:peak_meter():input_streams():n_midi()
  local loudest = -math.huge
  for _ = 1, readings do
    ARDOUR.LuaAPI.usleep(readingMicroseconds)
    loudest = math.max(loudest, track:peak_meter():meter_level(midiChannels, ARDOUR.MeterType.MeterPeak))
  end
  return loudest
end

local function parameterIndex(insert, label)
  local plugin = insert:to_insert():plugin(0)
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_label(i) == label then
      return i
    end
  end
  error("no parameter " .. label)
end

startEngine()
assert(create_session(folder, "check", 48000), "cannot create a session")
local track = Session:new_audio_track(1, 2, nil, 1, "guitar", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
track:monitoring_control():set_value(1, PBD.GroupControlDisposition.NoGroup) -- hear the input
local plugin = ARDOUR.LuaAPI.new_plugin(Session, name, ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), name .. " is not among Ardour's plug-ins")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "cannot insert " .. name)

local defaultDb = level(track)
print("defaults", defaultDb)
assert(defaultDb == defaultDb and defaultDb > audibleDb and defaultDb < 60, "no sound at the defaults")
-- The sine is steady, so is the sound: a level that only falls is the meter's decay after the sound
-- stopped, and would let the volume step below pass without the volume doing anything.
local heldDb = level(track)
print("held", heldDb)
assert(math.abs(heldDb - defaultDb) <= sameDb, "the sound does not hold at the defaults")

local volume = parameterIndex(plugin, volumeName)
local before = ARDOUR.LuaAPI.get_processor_param(plugin, volume)
local after = before > 0.5 and before - 0.3 or before + 0.3
assert(ARDOUR.LuaAPI.set_processor_param(plugin, volume, after), "cannot set " .. volumeName)
local changedLevel = level(track)
print("volume", before, "->", after, changedLevel)
assert(math.abs(changedLevel - defaultDb) >= changedDb, "the volume did not change the sound")

Session:save_state("", false, false, false, false, false)
plugin, track = nil, nil
collectgarbage()
close_session()

startEngine()
assert(load_session(folder, "check"), "cannot reload the session")
track = Session:route_by_name("guitar")
track:monitoring_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
plugin = track:nth_plugin(0)
assert(not plugin:isnil(), "the reloaded session lost the plug-in")
local reloadedValue = ARDOUR.LuaAPI.get_processor_param(plugin, volume)
local reloadedLevel = level(track)
print("reloaded", reloadedValue, reloadedLevel)
assert(math.abs(reloadedValue - after) < 1e-4, "the reloaded session has another value")
assert(math.abs(reloadedLevel - changedLevel) <= sameDb, "the reloaded session sounds different")
plugin, track = nil, nil
collectgarbage()
close_session()
print("passed")
quit()
