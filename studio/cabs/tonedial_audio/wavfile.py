"""RIFF WAVE files of an exact byte size.

The plug-ins embed their sounds and cabinet responses as files of fixed sizes, so the writer
pads every file to its size with an INFO list (title, software, description) and a JUNK
chunk, the RIFF way of reserving room for metadata edits. Readers skip both chunks.
"""

import struct

import numpy as np

PCM_INTEGER = 1
IEEE_FLOAT = 3
CHUNK_HEADER_BYTES = 8


def _chunk(tag: bytes, payload: bytes) -> bytes:
    # Chunks start on even offsets: an odd payload gets one pad byte.
    pad = b"\0" if len(payload) % 2 else b""
    return tag + struct.pack("<I", len(payload)) + payload + pad


def _info_list(info: dict) -> bytes:
    body = b"INFO"
    for tag, text in info.items():
        body += _chunk(tag.encode("ascii"), text.encode("ascii") + b"\0")
    return _chunk(b"LIST", body)


def encode(samples: np.ndarray, sample_rate: int, sample_format: int, total_bytes: int, info: dict) -> bytes:
    """One-channel WAV of exactly `total_bytes` bytes.

    sample_format IEEE_FLOAT writes 32-bit floats, PCM_INTEGER 16-bit integers (samples in -1..1,
    rounded and clipped). Raises ValueError when the audio and the INFO list do not fit.
    """
    if sample_format == IEEE_FLOAT:
        data = np.asarray(samples, dtype="<f4").tobytes()
        bits = 32
        fmt = struct.pack("<HHIIHHH", IEEE_FLOAT, 1, sample_rate, sample_rate * 4, 4, bits, 0)
    elif sample_format == PCM_INTEGER:
        scaled = np.clip(np.round(np.asarray(samples, dtype=np.float64) * 32767.0), -32768, 32767)
        data = scaled.astype("<i2").tobytes()
        bits = 16
        fmt = struct.pack("<HHIIHH", PCM_INTEGER, 1, sample_rate, sample_rate * 2, 2, bits)
    else:
        raise ValueError("unknown sample format")

    chunks = _chunk(b"fmt ", fmt)
    if sample_format == IEEE_FLOAT:
        # Non-PCM data carries its frame count in a fact chunk.
        chunks += _chunk(b"fact", struct.pack("<I", len(samples)))
    chunks += _info_list(info)
    tail = _chunk(b"data", data)
    used = 12 + len(chunks) + len(tail)
    spare = total_bytes - used - CHUNK_HEADER_BYTES
    if spare < 0 or spare % 2:
        raise ValueError(f"cannot pad {used} bytes to {total_bytes}")
    chunks += _chunk(b"JUNK", b"\0" * spare)
    body = b"WAVE" + chunks + tail
    return b"RIFF" + struct.pack("<I", len(body)) + body


class WavContent:
    """What a reader sees in a WAV file: its format and its samples in -1..1."""

    def __init__(self, sample_format, channels, sample_rate, bits, samples, chunk_tags):
        self.sample_format = sample_format
        self.channels = channels
        self.sample_rate = sample_rate
        self.bits = bits
        self.samples = samples
        self.chunk_tags = chunk_tags


def decode(raw: bytes) -> WavContent:
    """Parses a RIFF WAVE file; raises ValueError on anything malformed."""
    if len(raw) < 12 or raw[0:4] != b"RIFF" or raw[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    if struct.unpack("<I", raw[4:8])[0] != len(raw) - 8:
        raise ValueError("RIFF size does not match the file")
    offset = 12
    fmt = None
    data = None
    tags = []
    while offset + CHUNK_HEADER_BYTES <= len(raw):
        tag = raw[offset : offset + 4]
        size = struct.unpack("<I", raw[offset + 4 : offset + 8])[0]
        payload = raw[offset + 8 : offset + 8 + size]
        if len(payload) != size:
            raise ValueError(f"chunk {tag!r} runs past the end")
        tags.append(tag.decode("ascii", "replace"))
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", payload[:16])
        elif tag == b"data":
            data = payload
        offset += CHUNK_HEADER_BYTES + size + (size % 2)
    if offset != len(raw):
        raise ValueError("trailing bytes after the last chunk")
    if fmt is None or data is None:
        raise ValueError("fmt or data chunk missing")
    sample_format, channels, sample_rate, _, _, bits = fmt
    if sample_format == IEEE_FLOAT and bits == 32:
        samples = np.frombuffer(data, dtype="<f4").astype(np.float64)
    elif sample_format == PCM_INTEGER and bits == 16:
        samples = np.frombuffer(data, dtype="<i2").astype(np.float64) / 32768.0
    else:
        raise ValueError("unsupported sample format")
    return WavContent(sample_format, channels, sample_rate, bits, samples, tags)
