"""A miked guitar cabinet as a physical model, evaluated in the frequency domain.

The chain, from the amplifier's voltage to the microphone's output:

1. The driver: a Thiele-Small electro-mechanical circuit (voice coil with a lossy inductance,
   moving mass, suspension, mechanical loss, the air load of a closed box with its standing
   waves) gives the voice coil's velocity.
2. The cone: motion leaves the voice coil as a damped, dispersive bending wave and is partly
   reflected at the surround, so the outer cone lags and decouples at high frequencies and
   radial break-up modes form. The dust cap moves with the coil.
3. Radiation: each patch of the cone radiates as a baffled point source at its own position and
   depth (a discretised Rayleigh integral), which gives the near field at the microphone with
   its position-dependent interference. The finite baffle adds edge diffraction; an open back
   adds the inverted rear wave that reaches the front around the cabinet.
4. The room: image sources of a shoebox room with frequency-dependent absorption, the speaker's
   piston directivity and the microphone's polar pattern.
5. The microphone: its pressure and pressure-gradient shares (the gradient taken analytically,
   so the proximity effect follows from the distance) and its capsule's own response.

All lengths are in metres, masses in kg, frequencies in Hz. Nothing here is random, so the
same design gives the same response bit for bit.
"""

import itertools
from dataclasses import dataclass, field

import numpy as np
from scipy.special import j1

SPEED_OF_SOUND = 343.0  # m/s at 20 degrees C
AIR_DENSITY = 1.204  # kg/m^3
SPECTRUM_SIZE = 1 << 15  # frequency grid of the model: 0.34 s at 96 kHz, longer than any tail
REFERENCE_HZ = 1000.0


@dataclass(frozen=True)
class Driver:
    """Thiele-Small parameters of a guitar speaker."""

    resonance_hz: float  # free-air resonance
    moving_mass: float  # kg, cone, coil and air load
    electrical_q: float
    mechanical_q: float
    coil_resistance: float = 6.4  # ohm
    coil_inductance: float = 0.6e-3  # H, as measured at 1 kHz
    inductance_exponent: float = 0.7  # < 1: eddy-current losses make the coil a lossy inductor

    def force_factor(self) -> float:
        """Bl in T*m from the electrical Q."""
        omega = 2 * np.pi * self.resonance_hz
        return np.sqrt(omega * self.moving_mass * self.coil_resistance / self.electrical_q)

    def stiffness(self) -> float:
        return (2 * np.pi * self.resonance_hz) ** 2 * self.moving_mass

    def mechanical_resistance(self) -> float:
        return 2 * np.pi * self.resonance_hz * self.moving_mass / self.mechanical_q


@dataclass(frozen=True)
class Cone:
    """Geometry and material of the cone."""

    radius: float = 0.12  # effective radius at the surround
    coil_radius: float = 0.022
    cap_radius: float = 0.032
    angle_deg: float = 28.0  # between the cone wall and the baffle
    cap_height: float = 0.012  # dome rise above the cone's neck
    first_breakup_hz: float = 1400.0  # first radial break-up mode
    damping_hz: float = 4000.0  # a wave that has run the whole slant has lost its highs above this
    surround_reflection: float = 0.45  # share of the wave the surround sends back
    cone_mass_share: float = 0.6  # of the moving mass; the rest is coil, cap and air load
    mode_strength: float = 0.5  # how far the cone's own modes swing against the coil's motion
    mode_q: float = 12.0
    asymmetry: float = 0.3  # a real cone is not round: share of drive its rocking modes receive
    rings: int = 24
    azimuths: int = 24  # over half a turn; the microphone lies in a plane of symmetry

    def depth(self, r):
        """How far behind the surround plane the cone wall lies at radius r (positive backwards)."""
        return (self.radius - r) * np.tan(np.radians(self.angle_deg))

    def slant_length(self) -> float:
        return (self.radius - self.coil_radius) / np.cos(np.radians(self.angle_deg))


@dataclass(frozen=True)
class Box:
    """The enclosure. Inner dimensions of the share of air one speaker works into."""

    closed: bool
    width: float
    height: float
    depth: float
    mode_q: float = 6.0  # standing waves damped by the lining
    baffle_edges: tuple = (0.25, 0.25, 0.3, 0.3)  # left, right, top, bottom: cone centre to edge
    mode_coupling: float = 2.0  # how strongly the standing waves load the cone
    neighbours: tuple = ()  # (x, y) of the other speakers on the baffle, from this cone's centre

    def volume(self) -> float:
        return self.width * self.height * self.depth

    def modes(self):
        """(frequency, weight) of the standing waves up to the second order along each dimension.

        A closed box's walls are all hard; an open back is a pressure release, so along the depth
        only odd quarter waves stand. Modes across the baffle average out over a centred cone and
        load it less, higher orders less again.
        """
        result = []
        for order in itertools.product((0, 1, 2), repeat=3):
            if sum(order) == 0:
                continue
            depth_waves = order[2] if self.closed else order[2] - 0.5 * (order[2] > 0)
            frequency = 0.5 * SPEED_OF_SOUND * np.sqrt((order[0] / self.width) ** 2 + (order[1] / self.height) ** 2
                                                       + (depth_waves / self.depth) ** 2)
            weight = self.mode_coupling / sum(order) ** 1.5 * (1.0 if order[2] else 0.5)
            result.append((frequency, weight))
        return result


@dataclass(frozen=True)
class Room:
    """A shoebox room; the cabinet's baffle faces +z, the speaker sits at `speaker`."""

    size: tuple = (4.5, 3.6, 2.7)  # x, y (height), z
    speaker: tuple = (1.4, 0.35, 1.2)
    reflection: float = 0.75  # pressure reflection factor of walls at low frequencies
    absorption_hz: float = 3000.0  # above this the walls absorb more, first order
    order: int = 4
    floor_reflection: float = 0.9


@dataclass(frozen=True)
class Microphone:
    """Polar pattern as a pressure share (1 omni, 0.5 cardioid, 0 figure of eight) and capsule."""

    pressure_share: float
    low_cut_hz: float
    low_cut_q: float
    resonance_hz: float  # diaphragm resonance: the presence peak
    resonance_gain_db: float
    resonance_q: float
    high_cut_hz: float
    high_cut_q: float


DYNAMIC_CARDIOID = Microphone(0.5, 70.0, 0.6, 5200.0, 4.5, 1.6, 10500.0, 0.9)
CONDENSER_CARDIOID = Microphone(0.5, 40.0, 0.7, 11000.0, 3.0, 1.4, 17000.0, 0.8)
# A large diaphragm: a lower, broader presence peak and an earlier top end than the small dynamic.
LARGE_DYNAMIC_CARDIOID = Microphone(0.5, 60.0, 0.6, 4500.0, 4.0, 1.5, 8000.0, 0.7)


@dataclass(frozen=True)
class Placement:
    """Microphone position: offset from the cone centre along the baffle and distance from the
    surround plane. The microphone points straight at the baffle."""

    offset: float
    distance: float


@dataclass(frozen=True)
class CabinetDesign:
    name: str
    driver: Driver
    cone: Cone
    box: Box
    microphone: Microphone
    placement: Placement
    room: Room = field(default_factory=Room)


def _second_order(s_over_w, kind: str, q: float):
    """Analogue second-order sections in normalised frequency s/w0."""
    denominator = s_over_w**2 + s_over_w / q + 1.0
    if kind == "low":
        return 1.0 / denominator
    return s_over_w**2 / denominator


def _peak(s_over_w, gain_db: float, q: float):
    """Analogue peaking section: unity far from w0, `gain_db` at it."""
    gain = 10.0 ** (gain_db / 20.0)
    return (s_over_w**2 + s_over_w * gain / q + 1.0) / (s_over_w**2 + s_over_w / q + 1.0)


CONE_MODES = tuple((m, n) for n in range(3) for m in range(1, 4))


def cone_modes(cone: Cone, slant: np.ndarray, freqs: np.ndarray):
    """The cone's own modes: for each circumferential order n (0, 1, 2) the velocity pattern
    along the slant, per unit coil velocity, to be weighted by cos(n * azimuth).

    Mode (m, n) has m half-waves between coil and surround and n nodal diameters. Its frequency
    follows a shell's rough law, the first at `first_breakup_hz`; above its frequency a mode
    swings against the coil (base excitation). Modes with nodal diameters are driven only by the
    cone's asymmetry.
    """
    length = cone.slant_length()
    s = 1j * freqs[None, :]
    patterns = np.zeros((3, slant.size, freqs.size), complex)
    for m, n in CONE_MODES:
        frequency = 1.35 * cone.first_breakup_hz * (m + 0.55 * n) ** 1.5
        swing = _second_order(s / frequency, "high", cone.mode_q)
        drive = cone.mode_strength * (-1.0) ** (m + 1) / m * (cone.asymmetry if n else 1.0)
        patterns[n] += drive * np.sin(m * np.pi * slant / length)[:, None] * swing
    return patterns


def mean_cone_motion(cone: Cone, freqs: np.ndarray) -> np.ndarray:
    """Area-weighted mean velocity of the cone wall per unit coil velocity. Where the outer cone
    lags or decouples, the coil drives less mass: that lifts the upper mids. (The cone's own
    modes shape what it radiates; their reaction on the coil is left out, as it is small.)"""
    edges = np.linspace(cone.coil_radius, cone.radius, cone.rings + 1)
    radii = 0.5 * (edges[1:] + edges[:-1])
    areas = edges[1:] ** 2 - edges[:-1] ** 2
    slant = (radii - cone.coil_radius) / np.cos(np.radians(cone.angle_deg))
    return (areas[:, None] * cone_motion(cone, slant, freqs)).sum(axis=0) / areas.sum()


def coil_velocity(design: CabinetDesign, freqs: np.ndarray) -> np.ndarray:
    """Voice-coil velocity in m/s for 1 V across the coil."""
    driver, cone, box = design.driver, design.cone, design.box
    omega = 2 * np.pi * freqs
    s = 1j * omega
    area = np.pi * cone.radius**2
    bl = driver.force_factor()
    inductive = (2 * np.pi * REFERENCE_HZ * driver.coil_inductance) * (s / (2 * np.pi * REFERENCE_HZ)) ** (
        driver.inductance_exponent
    )
    electrical = driver.coil_resistance + inductive
    share = cone.cone_mass_share
    inertia = driver.moving_mass * ((1 - share) + share * mean_cone_motion(cone, freqs))
    mechanical = s * inertia + driver.mechanical_resistance() + driver.stiffness() / s
    # The box's air: a spring when closed, and near each standing wave a stiffer load on the cone.
    air_spring = AIR_DENSITY * SPEED_OF_SOUND**2 * area**2 / box.volume()
    standing = sum(weight * _second_order(s / (2 * np.pi * f), "high", box.mode_q) for f, weight in box.modes())
    mechanical = mechanical + (air_spring / s) * ((1.0 if box.closed else 0.0) + standing)
    return bl / (electrical * mechanical + bl**2)


def cone_motion(cone: Cone, slant: np.ndarray, freqs: np.ndarray) -> np.ndarray:
    """Velocity of the cone wall at slant distance `slant` from the coil, per unit coil velocity.

    Motion runs out from the coil as a wave that loses its highs on the way (a first-order
    low-pass whose corner falls with the distance travelled) and is partly reflected by the
    surround. The standing waves between coil and surround are the radial break-up modes, the
    first at a quarter wavelength over the slant length.
    """
    length = cone.slant_length()
    speed = 4 * length * cone.first_breakup_hz
    s = 2j * np.pi * freqs[None, :]

    def travelled(distance):
        return np.exp(-s * distance / speed) / (1 + s * distance / (2 * np.pi * cone.damping_hz * length))

    x = slant[:, None]
    reflection = cone.surround_reflection
    return (travelled(x) + reflection * travelled(2 * length - x)) / (1 + reflection * travelled(2 * length))


def _cone_patches(cone: Cone):
    """Positions (x, y, z), projected areas and slant coordinates of the radiating patches.

    Rings of the cone wall from the coil to the surround and of the dust cap, each cut into
    azimuth steps over half a turn (the other half mirrors it, which doubles each area).
    """
    ring_edges = np.linspace(cone.coil_radius, cone.radius, cone.rings + 1)
    ring_radii = 0.5 * (ring_edges[1:] + ring_edges[:-1])
    ring_areas = np.pi * (ring_edges[1:] ** 2 - ring_edges[:-1] ** 2)
    cap_edges = np.linspace(0.0, cone.cap_radius, 7)
    cap_radii = 0.5 * (cap_edges[1:] + cap_edges[:-1])
    cap_areas = np.pi * (cap_edges[1:] ** 2 - cap_edges[:-1] ** 2)
    # The cap covers the cone's neck: the wall inside the cap radius is hidden.
    visible = ring_radii > cone.cap_radius
    ring_areas = np.where(visible, ring_areas, 0.0)

    neck_depth = cone.depth(cone.coil_radius)
    cap_depth = neck_depth - cone.cap_height * (1 - (cap_radii / cone.cap_radius) ** 2)
    radii = np.concatenate((ring_radii, cap_radii))
    depths = np.concatenate((cone.depth(ring_radii), cap_depth))
    areas = np.concatenate((ring_areas, cap_areas))
    slant = np.concatenate(((ring_radii - cone.coil_radius) / np.cos(np.radians(cone.angle_deg)), np.zeros(6)))
    is_cap = np.concatenate((np.zeros(cone.rings, bool), np.ones(6, bool)))

    phi = (np.arange(cone.azimuths) + 0.5) * np.pi / cone.azimuths
    return radii, depths, areas, slant, is_cap, phi


def _near_field(design: CabinetDesign, freqs: np.ndarray, velocity: np.ndarray):
    """Pressure and axial pressure gradient at the microphone from the cone and cap patches."""
    cone, place = design.cone, design.placement
    radii, depths, areas, slant, is_cap, phi = _cone_patches(cone)
    k = 2 * np.pi * freqs / SPEED_OF_SOUND
    modes = cone_modes(cone, slant, freqs)
    motion = cone_motion(cone, slant, freqs) + modes[0]
    motion[is_cap] = 1.0  # the cap is stiff and moves with the coil
    modes[:, is_cap] = 0.0
    circumferential = np.cos(np.arange(1, 3)[:, None] * phi[None, :])

    pressure = np.zeros(freqs.size, complex)
    gradient = np.zeros(freqs.size, complex)
    patch_area = areas / cone.azimuths  # per azimuth step over half a turn, mirrored
    for ring in range(radii.size):
        if areas[ring] == 0.0:
            continue
        dx = place.offset - radii[ring] * np.cos(phi)
        dy = radii[ring] * np.sin(phi)
        dz = place.distance + depths[ring]
        distance = np.sqrt(dx**2 + dy**2 + dz**2)[:, None]
        spherical = np.exp(-1j * k[None, :] * distance) / distance
        # d/dz of exp(-jkR)/R at the microphone, dz/R being the direction cosine along its axis.
        towards = spherical * (-(1j * k[None, :] + 1.0 / distance)) * (dz / distance)
        pressure += patch_area[ring] * (motion[ring] * spherical.sum(axis=0)
                                        + (modes[1:, ring] * (circumferential @ spherical)).sum(axis=0))
        gradient += patch_area[ring] * (motion[ring] * towards.sum(axis=0)
                                        + (modes[1:, ring] * (circumferential @ towards)).sum(axis=0))
    radiation = 1j * 2 * np.pi * freqs * AIR_DENSITY / (2 * np.pi)
    volume_velocity = velocity * (areas[:, None] * motion).sum(axis=0)
    return radiation * velocity * pressure, radiation * velocity * gradient, volume_velocity


def _microphone_axis_response(mic: Microphone, k: np.ndarray, pressure, gradient):
    """Pattern output for the near field: pressure share plus gradient share, the gradient
    scaled so that a plane wave arriving on axis gives the pressure itself."""
    safe_k = np.where(k > 0, k, 1.0)
    return mic.pressure_share * pressure + (1 - mic.pressure_share) * (-gradient / (1j * safe_k))


def _point_source_at_mic(mic: Microphone, k, distance, cos_axis):
    """A distant source seen through the microphone's pattern, proximity effect included."""
    safe_k = np.where(k > 0, k, 1.0)
    proximity = 1.0 + 1.0 / (1j * safe_k * distance)
    return (mic.pressure_share + (1 - mic.pressure_share) * cos_axis * proximity) * np.exp(-1j * k * distance) / distance


def _edge_diffraction(design: CabinetDesign, freqs, volume_velocity):
    """Each baffle edge re-radiates half the incident pressure, inverted (a secondary source)."""
    place, mic = design.placement, design.microphone
    k = 2 * np.pi * freqs / SPEED_OF_SOUND
    radiation = 1j * 2 * np.pi * freqs * AIR_DENSITY / (2 * np.pi)
    total = np.zeros(freqs.size, complex)
    left, right, top, bottom = design.box.baffle_edges
    # Edge points along the rectangle, each with the share of a turn it covers seen from the cone.
    points = []
    for edge, direction in ((left, (-1, 0)), (right, (1, 0)), (top, (0, 1)), (bottom, (0, -1))):
        for t in np.linspace(-0.8, 0.8, 5):
            x = direction[0] * edge + (t * edge if direction[1] else 0.0)
            y = direction[1] * edge + (t * edge if direction[0] else 0.0)
            points.append((x, y))
    share = 1.0 / len(points)
    for x, y in points:
        edge_distance = np.hypot(x, y)
        incident = radiation * volume_velocity * np.exp(-1j * k * edge_distance) / edge_distance
        to_mic = np.sqrt((x - place.offset) ** 2 + y**2 + place.distance**2)
        cos_axis = place.distance / to_mic
        total += -0.5 * share * incident * edge_distance * _point_source_at_mic(mic, k, to_mic, cos_axis)
    return total


def _neighbour_speakers(design: CabinetDesign, freqs, volume_velocity):
    """The cabinet's other speakers, driven alike, each a baffled piston seen from the side."""
    place, mic, cone = design.placement, design.microphone, design.cone
    k = 2 * np.pi * freqs / SPEED_OF_SOUND
    radiation = 1j * 2 * np.pi * freqs * AIR_DENSITY / (2 * np.pi)
    total = np.zeros(freqs.size, complex)
    for x, y in design.box.neighbours:
        distance = np.sqrt((place.offset - x) ** 2 + y**2 + place.distance**2)
        cos_axis = place.distance / distance
        argument = k * cone.radius * np.sqrt(1 - cos_axis**2)
        piston = np.where(argument > 1e-6, 2 * j1(argument) / np.maximum(argument, 1e-6), 1.0)
        total += piston * _point_source_at_mic(mic, k, distance, cos_axis)
    return radiation * volume_velocity * total


def _room_images(room: Room, source):
    """Image sources of the shoebox with at most `room.order` reflections, without the direct path.

    Yields (image position, wall reflections, floor reflections, mirror signs per axis). Along
    each axis an image (n, p) lies at 2 n L + (1 - 2 p) x and has met the wall at 0 |n - p| times
    and the wall at L |n| times; an odd count (p = 1) mirrors the direction of launch.
    """
    size = np.array(room.size)
    src = np.array(source)
    span = range(-room.order, room.order + 1)
    for n in itertools.product(span, span, span):
        for p in itertools.product((0, 1), (0, 1), (0, 1)):
            near = [abs(n[a] - p[a]) for a in range(3)]
            far = [abs(n[a]) for a in range(3)]
            if sum(near) + sum(far) == 0 or sum(near) + sum(far) > room.order:
                continue
            image = np.array([2 * n[a] * size[a] + (1 - 2 * p[a]) * src[a] for a in range(3)])
            floors = near[1]
            walls = sum(near) + sum(far) - floors
            mirror = np.array([-1.0 if p[a] else 1.0 for a in range(3)])
            yield image, walls, floors, mirror


def _room_response(design: CabinetDesign, freqs, volume_velocity, rear: bool):
    """Reflections of the room for the cabinet's front (or, open-backed, its inverted rear)."""
    room, place, mic, cone = design.room, design.placement, design.microphone, design.cone
    k = 2 * np.pi * freqs / SPEED_OF_SOUND
    radiation = 1j * 2 * np.pi * freqs * AIR_DENSITY / (4 * np.pi)
    speaker = np.array(room.speaker)
    mic_position = speaker + np.array([place.offset, 0.0, place.distance])
    source = speaker - np.array([0.0, 0.0, design.box.depth]) if rear else speaker
    facing = -1.0 if rear else 1.0
    wall_loss = room.reflection / (1 + 1j * freqs / room.absorption_hz)
    floor_loss = room.floor_reflection / (1 + 1j * freqs / (2 * room.absorption_hz))
    total = np.zeros(freqs.size, complex)
    for image, walls, floors, mirror in _room_images(room, source):
        path = mic_position - image
        distance = np.linalg.norm(path)
        # The direction in which the real source launched the wave that this image stands for.
        launch = mirror * path / distance
        cos_launch = facing * launch[2]
        sine = np.sqrt(max(0.0, 1 - min(1.0, abs(cos_launch)) ** 2))
        argument = k * cone.radius * sine
        piston = np.where(argument > 1e-6, 2 * j1(argument) / np.maximum(argument, 1e-6), 1.0)
        directivity = piston * 0.5 * (1 + cos_launch)
        cos_axis = -path[2] / distance  # the microphone looks along -z
        loss = wall_loss**walls * floor_loss**floors
        total += loss * directivity * _point_source_at_mic(mic, k, distance, cos_axis)
    return (-1.0 if rear else 1.0) * radiation * volume_velocity * total


def _rear_wave(design: CabinetDesign, freqs, volume_velocity):
    """An open back's inverted rear wave, bent around the cabinet's edges to the microphone."""
    box, place, mic = design.box, design.placement, design.microphone
    k = 2 * np.pi * freqs / SPEED_OF_SOUND
    radiation = 1j * 2 * np.pi * freqs * AIR_DENSITY / (4 * np.pi)
    total = np.zeros(freqs.size, complex)
    left, right, top, bottom = box.baffle_edges
    for edge in (left, right, top, bottom):
        around = box.depth + edge
        to_mic = np.sqrt(edge**2 + place.distance**2)
        # Diffraction round an edge passes low frequencies and loses the highs.
        bend = 0.5 / (1 + 1j * freqs * around / SPEED_OF_SOUND * 2.0)
        total += 0.25 * bend * np.exp(-1j * k * around) / around * _point_source_at_mic(mic, k, to_mic, 0.7)
    return -radiation * volume_velocity * total


def capsule_response(mic: Microphone, freqs: np.ndarray) -> np.ndarray:
    s = 1j * freqs
    return (
        _second_order(s / mic.low_cut_hz, "high", mic.low_cut_q)
        * _peak(s / mic.resonance_hz, mic.resonance_gain_db, mic.resonance_q)
        * _second_order(s / mic.high_cut_hz, "low", mic.high_cut_q)
    )


def transfer_function(design: CabinetDesign, sample_rate: float):
    """Frequencies and the complex response from coil voltage to microphone output."""
    freqs = np.fft.rfftfreq(SPECTRUM_SIZE, 1.0 / sample_rate)
    freqs[0] = freqs[1] * 1e-3  # the analogue sections need a non-zero frequency
    k = 2 * np.pi * freqs / SPEED_OF_SOUND
    velocity = coil_velocity(design, freqs)
    pressure, gradient, volume_velocity = _near_field(design, freqs, velocity)
    response = _microphone_axis_response(design.microphone, k, pressure, gradient)
    response += _edge_diffraction(design, freqs, volume_velocity)
    response += _neighbour_speakers(design, freqs, volume_velocity)
    response += _room_response(design, freqs, volume_velocity, rear=False)
    if not design.box.closed:
        response += _rear_wave(design, freqs, volume_velocity)
        response += _room_response(design, freqs, volume_velocity, rear=True)
    response *= capsule_response(design.microphone, freqs)
    response[0] = 0.0  # a speaker passes no direct current
    return freqs, response


def first_arrival_seconds(design: CabinetDesign) -> float:
    """Travel time from the nearest point of the cone or cap to the microphone."""
    cone, place = design.cone, design.placement
    radii, depths, areas, _, _, _ = _cone_patches(cone)
    radii = radii[areas > 0]
    depths = depths[areas > 0]
    distance = np.sqrt((np.abs(place.offset) - radii) ** 2 + (place.distance + depths) ** 2)
    return float(distance.min()) / SPEED_OF_SOUND


IR_PEAK = 0.5  # headroom for the float file; the convolution normalises energy anyway
TAIL_FADE_SHARE = 0.25  # the last quarter fades out with a half cosine


ONSET_SHARE = 1e-3  # of the peak: where the direct sound is taken to begin


def impulse_response(design: CabinetDesign, sample_rate: int, frames: int) -> np.ndarray:
    """The response as `frames` samples, the direct sound at the first sample."""
    freqs, response = transfer_function(design, sample_rate)
    # Remove the flight time to the nearest patch, then the few samples of the band-limited
    # onset that are still below a thousandth of the peak, so the response starts at once.
    response = response * np.exp(2j * np.pi * freqs * first_arrival_seconds(design))
    full = np.fft.irfft(response, SPECTRUM_SIZE)
    onset = int(np.flatnonzero(np.abs(full) >= ONSET_SHARE * np.max(np.abs(full)))[0])
    ir = full[onset : onset + frames].copy()
    fade = int(frames * TAIL_FADE_SHARE)
    ir[frames - fade :] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, fade)))
    return ir * (IR_PEAK / np.max(np.abs(ir)))
