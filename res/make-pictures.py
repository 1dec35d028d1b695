#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw the quiz program's pictures procedurally and write them as PNG files.

Pictures (each also written at double resolution with the Qt "@2x" suffix):
  res/icon.png            32x32   globe in a red frame, at most 16 colours
  res/earth.png           240x180 the Earth seen from space on pure black
                                  (black is the transparent key colour; its
                                  edges are blended with the window's blue)
  res/check.png           16x16   red check mark on purple (128,0,128) key
  res/check-disabled.png  16x16   the same check mark in greys
  res/paper.png           640x480 ruled yellow notebook paper with punched holes
  res/icons/              the desktop's icons, with alpha, at 16 to 256 pixels
                          and as SVG: tamsor-quiz-SIZE.png (the globe in a red
                          frame) and application-x-tamsor-quiz-SIZE.png (a quiz
                          file: a sheet with answers, the program's icon on it)

Everything is drawn by this script (circles, polygons, lines, value noise),
with seeded pseudo-random numbers, so the output is the same on every run.
Only the Python standard library is used (PNG files are written with zlib).

Run from the repository root:   python3 res/make-pictures.py
The files go to the folder this script is in (res/).
"""

import math
import os
import random
import struct
import zlib

RES_DIR = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------------------
# Image container and PNG writer
# ---------------------------------------------------------------------------

class Image:
    """An RGB image stored as one bytearray per row."""

    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        row = bytearray(bytes(colour) * w)
        self.rows = [bytearray(row) for _ in range(h)]

    def get(self, x, y):
        r = self.rows[y]
        i = 3 * x
        return (r[i], r[i + 1], r[i + 2])

    def put(self, x, y, c):
        r = self.rows[y]
        i = 3 * x
        r[i], r[i + 1], r[i + 2] = c

    def colours(self):
        s = set()
        for r in self.rows:
            for i in range(0, len(r), 3):
                s.add(bytes(r[i:i + 3]))
        return s


def _filter_rows(rows, bpp):
    """PNG filtering: per row pick None/Sub/Up by the usual min-sum heuristic."""
    out = bytearray()
    prev = bytearray(len(rows[0]))
    for row in rows:
        n = len(row)
        if row == prev:
            out.append(2)
            out += bytes(n)
        else:
            sub = bytearray(n)
            up = bytearray(n)
            for i in range(n):
                v = row[i]
                sub[i] = (v - (row[i - bpp] if i >= bpp else 0)) & 255
                up[i] = (v - prev[i]) & 255

            def cost(data):
                return sum(b if b < 128 else 256 - b for b in data)
            best = min(((cost(row), 0, row), (cost(sub), 1, sub), (cost(up), 2, up)),
                       key=lambda t: t[0])
            out.append(best[1])
            out += best[2]
        prev = row
    return bytes(out)


def write_png(path, img):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = _filter_rows(img.rows, 3)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", img.w, img.h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    return len(png)


# ---------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def to_byte(c):
    return tuple(int(clamp(v, 0.0, 255.0) + 0.5) for v in c)


def dist_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    ex, ey = ax + dx * t - px, ay + dy * t - py
    return math.sqrt(ex * ex + ey * ey)


def dist_to_polyline(px, py, pts):
    return min(dist_to_segment(px, py, *pts[i], *pts[i + 1]) for i in range(len(pts) - 1))


# ---------------------------------------------------------------------------
# Planet surface: equirectangular maps of value noise (shared by icon + earth)
# ---------------------------------------------------------------------------

class Noise:
    """Fractal value noise on [0,1)x[0,1], periodic in x (longitude)."""

    def __init__(self, rng, fx, fy, octaves, gain=0.5):
        self.layers = []
        amp = 1.0
        for _ in range(octaves):
            lat = [[rng.random() for _ in range(fx)] for _ in range(fy + 2)]
            self.layers.append((lat, fx, fy, amp))
            fx, fy, amp = fx * 2, fy * 2, amp * gain
        self.norm = sum(l[3] for l in self.layers)

    def __call__(self, u, v):
        total = 0.0
        for lat, fx, fy, amp in self.layers:
            x = (u % 1.0) * fx
            y = clamp(v, 0.0, 0.999999) * fy
            ix, iy = int(x), int(y)
            tx, ty = x - ix, y - iy
            sx = tx * tx * (3 - 2 * tx)
            sy = ty * ty * (3 - 2 * ty)
            r0, r1 = lat[iy], lat[iy + 1]
            x1 = (ix + 1) % fx
            a = r0[ix] + (r0[x1] - r0[ix]) * sx
            b = r1[ix] + (r1[x1] - r1[ix]) * sx
            total += amp * (a + (b - a) * sy)
        return total / self.norm


class PlanetMaps:
    """Height, moisture and cloud maps, W x H texels, longitude x latitude."""

    W, H = 360, 180

    def __init__(self, seed=1969):
        rng = random.Random(seed)
        W, H = self.W, self.H
        height = Noise(rng, 5, 3, 6, 0.55)
        moist = Noise(rng, 8, 4, 6, 0.6)
        warp_u = Noise(rng, 4, 2, 3)
        warp_v = Noise(rng, 4, 2, 3)
        cloud = Noise(rng, 10, 7, 6, 0.55)
        # a few storm centres (u, v, radius in uv units, twist)
        storms = [(0.20, 0.30, 0.045, 3.5), (0.42, 0.64, 0.04, -3.5),
                  (0.63, 0.27, 0.05, 3.5), (0.88, 0.70, 0.045, -3.5)]
        # continents: noise biased by a few blobs so land shows where we look
        blobs = [(0.12, 0.36, 0.10, 0.20), (0.27, 0.58, 0.09, 0.18),
                 (0.30, 0.28, 0.07, 0.10), (0.60, 0.40, 0.12, 0.16),
                 (0.82, 0.33, 0.10, 0.14), (0.75, 0.64, 0.07, 0.10)]
        self.h = hmap = [0.0] * (W * H)
        self.m = mmap = [0.0] * (W * H)
        self.c = cmap = [0.0] * (W * H)
        for j in range(H):
            v = (j + 0.5) / H
            lat = (0.5 - v) * math.pi
            coslat = math.cos(lat)
            for i in range(W):
                u = (i + 0.5) / W
                k = j * W + i
                wu = warp_u(u, v) - 0.5
                wv = warp_v(u, v) - 0.5
                # warped coordinates break up the value-noise grid
                hu = u + 0.09 * wu
                hv = v + 0.07 * wv
                e = height(hu, hv)
                for bu, bv, br, bs in blobs:
                    du = (hu - bu + 0.5) % 1.0 - 0.5
                    du *= 2.0 * coslat
                    dv = hv - bv
                    e += bs * math.exp(-(du * du + dv * dv) / (br * br))
                hmap[k] = e
                mmap[k] = moist(u, v)
                # clouds: warped noise, twisted around storm centres
                cu = u + 0.12 * wv
                cv = v + 0.05 * wu
                boost = 0.0
                for su, sv, sr, tw in storms:
                    du = ((cu - su + 0.5) % 1.0 - 0.5) * 2.0 * coslat
                    dv = cv - sv
                    d2 = (du * du + dv * dv) / (sr * sr)
                    if d2 < 8.0:
                        f = math.exp(-d2 * 0.5)
                        a = tw * f
                        ca, sa = math.cos(a), math.sin(a)
                        ndu = du * ca - dv * sa
                        ndv = du * sa + dv * ca
                        cu = su + ndu / (2.0 * max(coslat, 0.2))
                        cv = sv + ndv
                        boost += 0.05 * f - 0.12 * math.exp(-d2 * 10.0)
                n = cloud(cu, cv)
                band = 0.05 * math.cos(lat * 6.0)
                cmap[k] = n + band + boost

        # normalise height so that a fixed sea level gives ~35% land
        srt = sorted(hmap)
        self.sea = srt[int(len(srt) * 0.63)]
        lo, hi = srt[0], srt[-1]
        self.hlo, self.hhi = lo, hi
        csrt = sorted(cmap)
        self.cloud_lo = csrt[int(len(csrt) * 0.45)]
        self.cloud_hi = csrt[int(len(csrt) * 0.88)]

    def sample(self, lon, lat):
        """Bilinear sample of (height, moisture, cloud) at lon, lat (radians)."""
        W, H = self.W, self.H
        x = (lon / (2 * math.pi) + 0.5) * W - 0.5
        y = (0.5 - lat / math.pi) * H - 0.5
        y = clamp(y, 0.0, H - 1.001)
        ix = math.floor(x)
        iy = int(y)
        tx, ty = x - ix, y - iy
        x0 = ix % W
        x1 = (ix + 1) % W
        k00, k01 = iy * W + x0, iy * W + x1
        k10, k11 = k00 + W, k01 + W
        out = []
        for m in (self.h, self.m, self.c):
            a = m[k00] + (m[k01] - m[k00]) * tx
            b = m[k10] + (m[k11] - m[k10]) * tx
            out.append(a + (b - a) * ty)
        return out


def rotation(tilt_deg, spin_deg):
    """Matrix taking view-space normals to planet space (spin, then axial tilt)."""
    t = math.radians(tilt_deg)
    s = math.radians(spin_deg)
    ct, st = math.cos(t), math.sin(t)
    cs, ss = math.cos(s), math.sin(s)

    def f(nx, ny, nz):
        # undo tilt (rotation about view z axis)
        x = nx * ct + ny * st
        y = -nx * st + ny * ct
        z = nz
        # spin about planet y axis
        x2 = x * cs + z * ss
        z2 = -x * ss + z * cs
        return x2, y, z2
    return f


# ---------------------------------------------------------------------------
# 1. Application icon
# ---------------------------------------------------------------------------

ICON_PALETTE = [
    (200, 16, 16),     # frame red
    (255, 255, 255),   # background
    (212, 212, 212),   # background grey
    (24, 32, 72),      # outline
    (96, 104, 140),    # outline / background blend
    (0, 40, 136),      # deep sea (shadow)
    (16, 80, 192),     # sea
    (72, 144, 232),    # sea highlight
    (88, 96, 16),      # olive shadow
    (128, 136, 32),    # olive
    (172, 180, 72),    # light olive
    (48, 56, 72),      # dark blend
]


def nearest(pal, c):
    best, bd = None, 1e18
    for p in pal:
        d = (p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2 * 1.3 + (p[2] - c[2]) ** 2
        if d < bd:
            best, bd = p, d
    return best


def draw_icon(scale, maps, spin=-30.0):
    """Globe with an outline and a soft grey shadow inside a red frame.

    Each pixel is supersampled and then snapped to ICON_PALETTE, so both
    sizes use the same small palette (at most 16 colours)."""
    size = 32 * scale
    img = Image(size, size, (255, 255, 255))
    frame = 2 * scale
    cx = cy = 16.0 * scale
    R = 12.0 * scale
    outline = 1.1 * scale
    rot = rotation(20.0, spin)
    L = (-0.55, 0.55, 0.63)
    n = 4  # supersampling grid
    for y in range(size):
        for x in range(size):
            if x < frame or y < frame or x >= size - frame or y >= size - frame:
                img.put(x, y, ICON_PALETTE[0])
                continue
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    px = x + (sx + 0.5) / n
                    py = y + (sy + 0.5) / n
                    dx, dy = px - cx, py - cy
                    d = math.sqrt(dx * dx + dy * dy)
                    if d > R + outline:
                        sdx, sdy = dx - 1.3 * scale, dy - 1.3 * scale
                        if sdx * sdx + sdy * sdy < (R + outline) ** 2:
                            col = (212, 212, 212)
                        else:
                            col = (255, 255, 255)
                    elif d > R:
                        col = (24, 32, 72)
                    else:
                        nx, ny = dx / R, -dy / R
                        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
                        gx, gy, gz = rot(nx, ny, nz)
                        lon = math.atan2(gx, gz)
                        lat = math.asin(clamp(gy, -1.0, 1.0))
                        h, _, _ = maps.sample(lon, lat)
                        lit = nx * L[0] + ny * L[1] + nz * L[2]
                        if h > maps.sea:
                            col = (128, 136, 32) if lit > 0.05 else (88, 96, 16)
                            if lit > 0.75:
                                col = (172, 180, 72)
                        else:
                            col = (16, 80, 192)
                            if lit < 0.05:
                                col = (0, 40, 136)
                            elif lit > 0.80:
                                col = (72, 144, 232)
                    acc[0] += col[0]
                    acc[1] += col[1]
                    acc[2] += col[2]
            k = 1.0 / (n * n)
            img.put(x, y, nearest(ICON_PALETTE, (acc[0] * k, acc[1] * k, acc[2] * k)))
    assert len(img.colours()) <= 16
    return img


# ---------------------------------------------------------------------------
# 2. The Earth from space
# ---------------------------------------------------------------------------

EARTH_NIGHT = (3.0, 6.0, 22.0)        # darkest planet colour (never pure black)
EARTH_FLOOR = (2, 3, 12)
GLOW = (110, 165, 255)                # the atmosphere's glow beyond the limb
WINDOW_BLUE = (0, 64, 128)            # the question window, seen through the black


def earth_surface(maps, rot, nx, ny, nz, L, coast):
    """Colour of the planet at view-space normal (nx, ny, nz)."""
    gx, gy, gz = rot(nx, ny, nz)
    lon = math.atan2(gx, gz)
    lat = math.asin(clamp(gy, -1.0, 1.0))
    h, m, c = maps.sample(lon, lat)
    alat = abs(lat)
    sea = maps.sea
    # coast: blend land and sea over a narrow band of heights (anti-aliasing)
    landness = smoothstep(sea - coast, sea + coast, h)
    if landness < 1.0:
        depth = clamp((sea - h) / (sea - maps.hlo))
        water = mix((40, 120, 190), (8, 34, 110), smoothstep(0.0, 0.35, depth))
    if landness > 0.0:
        up = clamp((h - sea) / (maps.hhi - sea))
        band = math.exp(-((math.degrees(alat) - 24.0) / 10.0) ** 2)
        dry = -0.05 + 2.2 * (0.5 - m) + 0.45 * band + 0.2 * up
        wet = clamp((m - 0.30) * 2.5)
        green = mix(mix((92, 124, 52), (30, 86, 34), wet), (70, 78, 46), up * 0.6)
        desert = mix(mix((204, 172, 112), (160, 122, 76), wet), (128, 100, 70), up * 0.6)
        ground = mix(green, desert, smoothstep(0.25, 0.65, dry))
        if alat > math.radians(55):
            ground = mix(ground, (96, 110, 80),
                         smoothstep(math.radians(55), math.radians(66), alat))
    if landness <= 0.0:
        col = water
    elif landness >= 1.0:
        col = ground
    else:
        col = mix(water, ground, landness)
    # polar ice
    ice = smoothstep(math.radians(66), math.radians(74), alat + 0.24 * (h - sea))
    if ice > 0:
        col = mix(col, (236, 242, 250), ice)
    # lighting
    ndl = nx * L[0] + ny * L[1] + nz * L[2]
    diff = max(ndl, 0.0)
    light = 0.10 + 0.95 * diff ** 0.85
    col = (col[0] * light, col[1] * light, col[2] * light)
    wet_surface = (1.0 - landness) * (1.0 - ice)
    if wet_surface > 0.0:
        # sun glint on water
        rz = 2 * ndl * nz - L[2]
        specular = max(rz, 0.0) ** 24 * 70.0 * wet_surface
        col = (col[0] + specular, col[1] + specular * 1.05, col[2] + specular * 1.1)
    # clouds
    cl = smoothstep(maps.cloud_lo, maps.cloud_hi, c)
    if cl > 0:
        shade = 0.16 + 0.95 * diff ** 0.8
        col = mix(col, (250 * shade, 252 * shade, 255 * shade), cl * 0.92)
    # atmosphere: blue haze thickening toward the limb, only on the day side
    rim = (1.0 - nz) ** 2.2
    day = smoothstep(-0.25, 0.35, ndl)
    haze = 0.06 * day + rim * (0.85 * day)
    col = mix(col, (120, 175, 255), clamp(haze))
    # night side
    t = smoothstep(-0.10, 0.22, ndl)
    col = mix(EARTH_NIGHT, col, t)
    return col


def earth_glow(dist_out, ux, uy, L, width):
    """Thin atmosphere glow just outside the limb (dist_out >= 0): its colour
    and how much of it covers what lies beneath (0..1)."""
    if dist_out >= width:
        return GLOW, 0.0
    side = clamp(0.55 * (ux * L[0] + uy * L[1]) / math.hypot(L[0], L[1]) + 0.45)
    return GLOW, (1.0 - dist_out / width) ** 2 * side


def draw_earth(scale, maps):
    """The Earth and a few stars on black, the transparent key colour.

    The picture lies on the question window's blue, which shows through the
    black. So every pixel that is only partly planet, glow or star (the
    anti-aliased limb, the fading glow, a star's halo) is blended with that
    blue, never with black: blended with black it would stay a dark rim or a
    dark speck on the blue. Pixels that come out as the plain window blue are
    written as black again, so they stay transparent."""
    W, H = 240 * scale, 180 * scale
    img = Image(W, H, WINDOW_BLUE)
    cx, cy, R = 100.0 * scale, 90.0 * scale, 80.0 * scale
    glow_w = 4.0 * scale
    rot = rotation(-20.0, 22.0)
    Lx, Ly, Lz = -0.62, 0.50, 0.60
    ln = math.sqrt(Lx * Lx + Ly * Ly + Lz * Lz)
    L = (Lx / ln, Ly / ln, Lz / ln)

    # stars first (planet is drawn over them); positions in 1x units
    rng = random.Random(7)
    stars = []
    while len(stars) < 40:
        sx, sy = rng.uniform(2, 238), rng.uniform(2, 170)
        if math.hypot(sx - 100, sy - 90) < 86:
            continue
        if sx < 12 and sy > 160:
            continue  # keep the key pixel corner clean
        stars.append((sx, sy, rng.uniform(0.55, 1.0), rng.random() < 0.15))
    for sx, sy, b, big in stars:
        sig = (0.55 if big else 0.38) * scale
        px, py = sx * scale, sy * scale
        tint = (255, 245, 225) if rng.random() < 0.5 else (225, 235, 255)
        for y in range(int(py - 3 * sig) - 1, int(py + 3 * sig) + 2):
            for x in range(int(px - 3 * sig) - 1, int(px + 3 * sig) + 2):
                if not (0 <= x < W and 0 <= y < H):
                    continue
                d2 = (x + 0.5 - px) ** 2 + (y + 0.5 - py) ** 2
                f = b * math.exp(-d2 / (2 * sig * sig))
                if big:
                    # faint twinkle cross
                    ax, ay = abs(x + 0.5 - px), abs(y + 0.5 - py)
                    if min(ax, ay) < 0.5 * scale and max(ax, ay) < 2.6 * scale:
                        f = max(f, 0.35 * b * (1 - max(ax, ay) / (2.6 * scale)))
                if f * 255 < 24:
                    continue
                img.put(x, y, to_byte(mix(img.get(x, y), tint, min(f, 1.0))))

    n = 4
    inv = 1.0 / R
    coast = 0.006 / scale
    for y in range(max(0, int(cy - R - glow_w) - 1), min(H, int(cy + R + glow_w) + 2)):
        for x in range(max(0, int(cx - R - glow_w) - 1), min(W, int(cx + R + glow_w) + 2)):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.sqrt(dx * dx + dy * dy)
            if d > R + glow_w + 1:
                continue
            if d < R - 1.0:
                nx, ny = dx * inv, -dy * inv
                nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
                col = earth_surface(maps, rot, nx, ny, nz, L, coast)
                img.put(x, y, to_byte(tuple(max(a, b) for a, b in zip(col, EARTH_FLOOR))))
                continue
            # edge / glow pixels: supersampled; outside the planet the glow
            # covers what is already there (the window blue, or a star)
            beneath = img.get(x, y)
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    px = x + (sx + 0.5) / n - cx
                    py = y + (sy + 0.5) / n - cy
                    ds = math.sqrt(px * px + py * py)
                    if ds <= R:
                        nx, ny = px * inv, -py * inv
                        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
                        col = earth_surface(maps, rot, nx, ny, nz, L, coast)
                        col = tuple(max(a, b) for a, b in zip(col, EARTH_FLOOR))
                    else:
                        glow, cover = earth_glow(ds - R, px / ds, -py / ds, L, glow_w)
                        col = mix(beneath, glow, cover)
                    acc[0] += col[0]
                    acc[1] += col[1]
                    acc[2] += col[2]
            k = 1.0 / (n * n)
            img.put(x, y, to_byte((acc[0] * k, acc[1] * k, acc[2] * k)))

    for y in range(H):
        for x in range(W):
            c = img.get(x, y)
            if c == WINDOW_BLUE:
                img.put(x, y, (0, 0, 0))
            elif c == (0, 0, 0):
                img.put(x, y, (0, 0, 1))  # never the transparent key by chance
    assert img.get(0, H - 1) == (0, 0, 0)
    return img


# ---------------------------------------------------------------------------
# 3./4. Check marks
# ---------------------------------------------------------------------------

CHECK_KEY = (128, 0, 128)


def draw_check(scale, fill, edge, light=None):
    """Tick on the purple key colour.

    The outer edge of the outline is hard (covered >= 50% -> outline colour), so
    no pixel ever blends into the key colour; the fill is anti-aliased against
    the outline.  `light` optionally adds a highlight along the upper-left
    side of the strokes."""
    size = 16 * scale
    img = Image(size, size, CHECK_KEY)
    pts = [(2.6, 8.6), (6.2, 12.2), (13.4, 3.4)]
    pts = [(x * scale, y * scale) for x, y in pts]
    half_fill = 1.45 * scale
    half_edge = half_fill + 0.9 * scale
    n = 5
    for y in range(size):
        for x in range(size):
            cover = 0
            fillc = 0.0
            hl = 0.0
            for sy in range(n):
                for sx in range(n):
                    px = x + (sx + 0.5) / n
                    py = y + (sy + 0.5) / n
                    d = dist_to_polyline(px, py, pts)
                    if d <= half_edge:
                        cover += 1
                        if d <= half_fill:
                            fillc += 1
                            if light is not None:
                                # distance of the shifted point: highlight on the upper-left side
                                d2 = dist_to_polyline(px - 0.8 * scale, py - 0.8 * scale, pts)
                                if d2 > half_fill:
                                    hl += 1
            if cover * 2 < n * n:
                continue
            k = 1.0 / cover
            col = mix(edge, fill, fillc * k)
            if light is not None and hl:
                col = mix(col, light, hl * k)
            col = to_byte(col)
            if col == CHECK_KEY:
                col = (129, 0, 128)
            img.put(x, y, col)
    assert img.get(0, size - 1) == CHECK_KEY
    return img


def draw_check_enabled(scale):
    return draw_check(scale, (230, 20, 20), (110, 0, 0), light=(255, 120, 110))


def draw_check_disabled(scale):
    return draw_check(scale, (168, 168, 168), (96, 96, 96), light=(216, 216, 216))


# ---------------------------------------------------------------------------
# 5. Ruled notebook paper
# ---------------------------------------------------------------------------

PAPER = (255, 250, 190)
RULE = (96, 170, 180)
MARGIN = (226, 70, 70)


def draw_paper(scale):
    W, H = 640 * scale, 480 * scale
    img = Image(W, H, PAPER)
    s = scale
    # margin line: x = 60 .. 61 (1x units)
    mx0, mx1 = 60 * s, 61 * s
    plain = bytearray(bytes(PAPER) * W)
    plain[3 * mx0:3 * mx1] = bytes(MARGIN) * (mx1 - mx0)
    ruled = bytearray(bytes(RULE) * W)
    ruled[3 * mx0:3 * mx1] = bytes(MARGIN) * (mx1 - mx0)   # margin line on top
    rule_rows = set()
    for k in range(2, 24):               # lines at y = 56, 76, ..., 476
        y0 = (16 + 20 * k) * s
        for y in range(y0, y0 + s):
            rule_rows.add(y)
    for y in range(H):
        img.rows[y] = bytearray(ruled if y in rule_rows else plain)

    # two punched holes in the left margin, centred between ruling lines
    hole_r = 8.0 * s
    shadow_off = 2.2 * s
    n = 4
    for hx, hy in ((30.0, 326.0), (30.0, 426.0)):
        cx, cy = hx * s, hy * s
        for y in range(int(cy - hole_r) - 2 * s, int(cy + hole_r) + 2 * s + 1):
            for x in range(int(cx - hole_r) - 2 * s, int(cx + hole_r) + 2 * s + 1):
                base = img.get(x, y)
                acc = [0.0, 0.0, 0.0]
                for sy in range(n):
                    for sx in range(n):
                        px = x + (sx + 0.5) / n - cx
                        py = y + (sy + 0.5) / n - cy
                        d = math.hypot(px, py)
                        if d <= hole_r:
                            # the light desk seen through the hole; the upper-left
                            # edge of the paper casts a soft shadow into it
                            ds = math.hypot(px - shadow_off, py - shadow_off)
                            sh = smoothstep(hole_r - 1.5 * s, hole_r + 0.8 * s, ds)
                            col = mix((238, 238, 234), (118, 116, 106), sh)
                        else:
                            # thin darker cut edge around the hole
                            t = 1.0 - clamp((d - hole_r) / (1.0 * s))
                            col = mix(base, (168, 160, 112), 0.6 * t)
                        acc[0] += col[0]
                        acc[1] += col[1]
                        acc[2] += col[2]
                k = 1.0 / (n * n)
                img.put(x, y, to_byte((acc[0] * k, acc[1] * k, acc[2] * k)))
    return img



# ---------------------------------------------------------------------------
# 6. Desktop icons: the program and its quiz files, with alpha
# ---------------------------------------------------------------------------
# Drawn in unit coordinates (0..1 across the icon, y down) and supersampled at
# every size, so that each size is sharp; the scalable SVG has the same shapes.

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
FRAME_RED = (200, 16, 16)
FRAME_DARK = (130, 8, 8)
GLOBE_LINE = (24, 32, 72)
SEA = (16, 80, 192)
LAND = (128, 136, 32)
SHEET = (252, 252, 248)
SHEET_LINE = (110, 112, 124)
FOLD = (214, 216, 222)
ROW = (150, 160, 190)

# The program's icon: a globe in a red frame with rounded corners.
APP_SQUARE = (0.06, 0.06, 0.94, 0.94, 0.16)      # left, top, right, bottom, corner radius
APP_FRAME = 0.085                                 # the red band, of the icon's width
APP_GLOBE = (0.5, 0.5, 0.285)                     # centre x, y, radius

# The quiz file's icon: a sheet with a folded corner, four answer rows (the
# second chosen), and the program's icon small in its lower right.
SHEET_BOX = (0.14, 0.04, 0.86, 0.96, 0.22)       # left, top, right, bottom, fold
ROWS_Y = (0.20, 0.31, 0.42, 0.53)
ROW_X = (0.24, 0.30, 0.72)                         # the circle's centre, the bar's ends
BADGE = (0.44, 0.55, 0.94, 1.05)                  # where the program's icon sits


def rounded_box_distance(x, y, box):
    """Signed distance to a rounded rectangle (negative inside)."""
    l, t, r, b, rad = box
    cx, cy = (l + r) / 2, (t + b) / 2
    hx, hy = (r - l) / 2 - rad, (b - t) / 2 - rad
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - rad


def globe_colour(maps, gx, gy, R, x, y, rot=rotation(20.0, -30.0)):
    """The lit globe at (x, y), or None outside it."""
    nx, ny = (x - gx) / R, -(y - gy) / R
    rr = nx * nx + ny * ny
    if rr >= 1.0:
        return None
    nz = math.sqrt(1.0 - rr)
    px, py, pz = rot(nx, ny, nz)
    h, _, _ = maps.sample(math.atan2(px, pz), math.asin(clamp(py, -1.0, 1.0)))
    lit = clamp(0.35 + 0.75 * (nx * -0.55 + ny * 0.55 + nz * 0.63), 0.25, 1.15)
    base = LAND if h > maps.sea else SEA
    col = tuple(c * lit for c in base)
    if lit > 1.0:
        col = mix(col, (255, 255, 255), (lit - 1.0) * 1.6)
    return col


def app_icon_scene(maps, px, place=(0.0, 0.0, 1.0)):
    """The program's icon as a function of a point: (colour, alpha). `px` is
    one pixel in unit coordinates; `place` puts the icon at (x, y) scaled."""
    ox, oy, k = place
    frame = max(APP_FRAME, 1.2 * px / k)
    line = max(0.02, 0.7 * px / k)
    gx, gy, R = APP_GLOBE

    def scene(x, y):
        x, y = (x - ox) / k, (y - oy) / k
        d = rounded_box_distance(x, y, APP_SQUARE)
        if d > 0:
            return None
        if d > -frame:
            return FRAME_DARK if d > -line * 0.6 else FRAME_RED
        dx, dy = x - gx, y - gy
        r = math.sqrt(dx * dx + dy * dy)
        if r <= R:
            return globe_colour(maps, gx, gy, R, x, y)
        if r <= R + line:
            return GLOBE_LINE
        sx, sy = dx - 0.035, dy - 0.035
        if sx * sx + sy * sy <= (R + line) ** 2:
            return (208, 208, 212)
        return (255, 255, 255)
    return scene


def quiz_icon_scene(maps, px):
    l, t, r, b, fold = SHEET_BOX
    line = max(0.018, 0.9 * px)
    bl, bt, br, bb = BADGE
    badge = app_icon_scene(maps, px, (bl, bt, br - bl))
    bar = max(0.035, 1.0 * px)
    dot = max(0.04, 1.2 * px)

    def scene(x, y):
        c = badge(x, y)
        if c is not None:
            return c
        if x < l or x > r or y < t or y > b:
            return None
        # The folded corner: beyond the fold's diagonal the sheet is cut away.
        u, v = x - (r - fold), (t + fold) - y
        if u > 0 and v > 0:
            if u + v > fold:
                return None
            edge = (fold - (u + v)) / math.sqrt(2)
            return SHEET_LINE if edge < line or u < line * 0.7 or v < line * 0.7 else FOLD
        if x < l + line or x > r - line or y < t + line or y > b - line:
            return SHEET_LINE
        if u > -line and v > 0 and y < t + fold:
            return SHEET_LINE
        if v > -line and u > 0 and x > r - fold:
            return SHEET_LINE
        cx, x0, x1 = ROW_X
        for i, ry in enumerate(ROWS_Y):
            dd = math.hypot(x - cx, y - ry)
            if dd <= dot:
                if i == 1 and dd <= dot * 0.55:
                    return FRAME_RED
                return ROW if dd > dot * 0.55 else SHEET
            if x0 <= x <= x1 * (0.8 if i % 2 else 1.0) and abs(y - ry) <= bar / 2:
                return ROW
        return SHEET
    return scene


def render(size, scene, n=4):
    """Supersampled n x n: RGBA rows (straight alpha)."""
    rows = []
    inv = 1.0 / size
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(n):
                for sx in range(n):
                    c = scene((x + (sx + 0.5) / n) * inv, (y + (sy + 0.5) / n) * inv)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        cover += 1
            if cover:
                row += bytes(to_byte((acc[0] / cover, acc[1] / cover, acc[2] / cover)))
                row.append(int(255 * cover / (n * n) + 0.5))
            else:
                row += b"\0\0\0\0"
        rows.append(row)
    return rows


def write_rgba_png(path, size, rows):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(_filter_rows(rows, 4), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    return len(png)


def land_contours(maps, gx, gy, R, n=72):
    """The globe's land as closed polygons (unit coordinates), by marching
    squares over the visible disk; sea all round the grid closes them."""
    rot = rotation(20.0, -30.0)

    def value(i, j):
        if i in (0, n) or j in (0, n):
            return -1.0
        nx, ny = -1.0 + 2.0 * i / n, 1.0 - 2.0 * j / n
        rr = math.sqrt(nx * nx + ny * ny)
        if rr > 0.999:
            nx, ny = nx * 0.999 / rr, ny * 0.999 / rr
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        px, py, pz = rot(nx, ny, nz)
        h, _, _ = maps.sample(math.atan2(px, pz), math.asin(clamp(py, -1.0, 1.0)))
        return h - maps.sea

    v = [[value(i, j) for j in range(n + 1)] for i in range(n + 1)]

    def point(edge):
        i, j, kind = edge
        a = v[i][j]
        b = v[i + 1][j] if kind == "h" else v[i][j + 1]
        t = a / (a - b)
        x, y = (i + t, j) if kind == "h" else (i, j + t)
        return (gx - R + 2 * R * x / n, gy - R + 2 * R * y / n)

    links = {}
    for i in range(n):
        for j in range(n):
            top, bottom = (i, j, "h"), (i, j + 1, "h")
            left, right = (i, j, "v"), (i + 1, j, "v")
            crossed = [e for e, (p, q) in ((top, ((i, j), (i + 1, j))),
                                           (right, ((i + 1, j), (i + 1, j + 1))),
                                           (bottom, ((i, j + 1), (i + 1, j + 1))),
                                           (left, ((i, j), (i, j + 1))))
                       if (v[p[0]][p[1]] > 0) != (v[q[0]][q[1]] > 0)]
            # Two or four crossings; a saddle pairs them in order round the cell.
            for a, b in zip(crossed[0::2], crossed[1::2]):
                links.setdefault(a, []).append(b)
                links.setdefault(b, []).append(a)
    loops, seen = [], set()
    for start in links:
        if start in seen:
            continue
        loop, prev, here = [start], None, start
        seen.add(start)
        while True:
            nxt = [e for e in links[here] if e != prev and e not in seen]
            if not nxt:
                break
            prev, here = here, nxt[0]
            seen.add(here)
            loop.append(here)
        if len(loop) > 2:
            loops.append([point(e) for e in loop])
    return loops


def svg_app_icon(maps, place=(0.0, 0.0, 1.0), ids="app"):
    """The program's icon as SVG elements, in a 256 unit square."""
    ox, oy, k = place
    S = 256.0 * k

    def X(u):
        return "%.2f" % (256.0 * ox + S * u)

    def Y(u):
        return "%.2f" % (256.0 * oy + S * u)

    def L(u):
        return "%.2f" % (S * u)
    l, t, r, b, rad = APP_SQUARE
    gx, gy, R = APP_GLOBE
    line = 0.02
    f = APP_FRAME
    paths = []
    for loop in land_contours(maps, gx, gy, R):
        paths.append("M" + " L".join("%s %s" % (X(x), Y(y)) for x, y in loop) + "Z")
    return "\n".join([
        '<defs>',
        '  <clipPath id="%s-disk"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (ids, X(gx), Y(gy), L(R)),
        '  <radialGradient id="%s-light" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">' % (
            ids, X(gx - 0.45 * R), Y(gy - 0.45 * R), L(1.5 * R)),
        '    <stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>',
        '    <stop offset="0.45" stop-color="#ffffff" stop-opacity="0"/>',
        '    <stop offset="1" stop-color="#000020" stop-opacity="0.55"/>',
        '  </radialGradient>',
        '</defs>',
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#%02x%02x%02x"/>' % (
            X(l), Y(t), L(r - l), L(b - t), L(rad), *FRAME_RED),
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#%02x%02x%02x" stroke-width="%s"/>' % (
            X(l + line * 0.3), Y(t + line * 0.3), L(r - l - line * 0.6), L(b - t - line * 0.6),
            L(rad - line * 0.3), *FRAME_DARK, L(line * 0.6)),
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#ffffff"/>' % (
            X(l + f), Y(t + f), L(r - l - 2 * f), L(b - t - 2 * f), L(max(rad - f, 0.0))),
        '<circle cx="%s" cy="%s" r="%s" fill="#d0d0d4"/>' % (X(gx + 0.035), Y(gy + 0.035), L(R + line)),
        '<circle cx="%s" cy="%s" r="%s" fill="#%02x%02x%02x"/>' % (X(gx), Y(gy), L(R + line), *GLOBE_LINE),
        '<circle cx="%s" cy="%s" r="%s" fill="#%02x%02x%02x"/>' % (X(gx), Y(gy), L(R), *SEA),
        '<path clip-path="url(#%s-disk)" fill-rule="evenodd" fill="#%02x%02x%02x" d="%s"/>' % (
            ids, *LAND, " ".join(paths)),
        '<circle cx="%s" cy="%s" r="%s" fill="url(#%s-light)"/>' % (X(gx), Y(gy), L(R), ids),
    ])


def svg_quiz_icon(maps):
    l, t, r, b, fold = SHEET_BOX

    def P(u):
        return "%.2f" % (256.0 * u)
    hexc = "#%02x%02x%02x"
    line = 0.018
    parts = [
        '<path d="M%s %s L%s %s L%s %s L%s %s L%s %s Z" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
            P(l), P(t), P(r - fold), P(t), P(r), P(t + fold), P(r), P(b), P(l), P(b),
            hexc % SHEET, hexc % SHEET_LINE, P(line)),
    ]
    cx, x0, x1 = ROW_X
    for i, ry in enumerate(ROWS_Y):
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (P(cx), P(ry), P(0.04), hexc % ROW))
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            P(cx), P(ry), P(0.022), hexc % (FRAME_RED if i == 1 else SHEET)))
        end = x1 * (0.8 if i % 2 else 1.0)
        parts.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
            P(x0), P(ry - 0.0175), P(end - x0), P(0.035), hexc % ROW))
    # The fold over the end of the first row, as in the pixels.
    parts.append('<path d="M%s %s L%s %s L%s %s Z" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        P(r - fold), P(t), P(r - fold), P(t + fold), P(r), P(t + fold),
        hexc % FOLD, hexc % SHEET_LINE, P(line)))
    bl, bt, br, _ = BADGE
    parts.append(svg_app_icon(maps, (bl, bt, br - bl), "badge"))
    return "\n".join(parts)


def write_svg(path, body):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n'
            '<!-- Drawn by res/make-pictures.py. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            + body + '\n</svg>\n')
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return len(text)


def draw_desktop_icons(maps):
    """res/icons/: tamsor-quiz-SIZE.png and application-x-tamsor-quiz-SIZE.png
    at every size of ICON_SIZES, and each as .svg."""
    folder = os.path.join(RES_DIR, "icons")
    os.makedirs(folder, exist_ok=True)
    for name, scene_of, svg in (("tamsor-quiz", app_icon_scene, svg_app_icon),
                                ("application-x-tamsor-quiz", quiz_icon_scene, svg_quiz_icon)):
        for size in ICON_SIZES:
            fname = "%s-%d.png" % (name, size)
            n = 6 if size <= 32 else 4
            length = write_rgba_png(os.path.join(folder, fname), size,
                                    render(size, scene_of(maps, 1.0 / size), n))
            print("%-44s %4dx%-4d %7d bytes" % ("res/icons/" + fname, size, size, length))
        fname = name + ".svg"
        length = write_svg(os.path.join(folder, fname), svg(maps))
        print("%-44s %9s %7d bytes" % ("res/icons/" + fname, "scalable", length))

# ---------------------------------------------------------------------------

def main():
    os.makedirs(RES_DIR, exist_ok=True)
    maps = PlanetMaps()
    jobs = [
        ("icon", lambda s: draw_icon(s, maps)),
        ("earth", lambda s: draw_earth(s, maps)),
        ("check", draw_check_enabled),
        ("check-disabled", draw_check_disabled),
        ("paper", draw_paper),
    ]
    for name, fn in jobs:
        for scale in (1, 2):
            img = fn(scale)
            fname = name + ("@2x" if scale == 2 else "") + ".png"
            size = write_png(os.path.join(RES_DIR, fname), img)
            print("%-24s %4dx%-4d %7d bytes" % ("res/" + fname, img.w, img.h, size))
    draw_desktop_icons(maps)


if __name__ == "__main__":
    main()
