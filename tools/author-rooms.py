#!/usr/bin/env python3
"""Authoring aid for the room templates under Data/maps/prefabRooms/.

Lays out each room from a lattice of ledges and steps, then carves and
decorates it at random, keeping a change only while every exit of the room
can still be reached from every other one, for every door position. The
check is the one the unit tests make (walking, falling and jumping on the
40-pixel tile grid with the heroine's reach); the tests stay the judge.

    tools/author-rooms.py [--out Data/maps/prefabRooms] [--only 1010]

The templates it writes are committed; run it only to make new ones.
"""

import argparse
import math
import os
import random

COLS, ROWS = 46, 25          # template size; the room grid adds the walls
GW, GH = COLS + 2, ROWS + 2  # 48 x 27 cells of 40 pixels
TILE = 40

# Reach of a jump in cells, from the movement constants of the game (gravity
# 70 per step, jump speed 1180, run impulse 100 per step, friction 0.83 on
# the ground and 0.8 in the air, 60 steps a second). The unit test derives
# the same from the code itself.
def jump_profile(speed):
    vx = vy = x = y = 0.0
    vy = -speed
    points = []
    for step in range(400):
        vx += 100.0
        vy += 70.0
        vx *= 0.83 if step == 0 else 0.8
        x += vx / 60.0
        y += vy / 60.0
        points.append((x, y, vy))
        if y > 1200:
            break
    peak = -min(p[1] for p in points)
    reach = {}
    rise = int((peak - 4) // TILE)
    for k in range(0, rise + 1):
        for px, py, pvy in points:
            if pvy > 0 and py >= -(TILE * k + 4):
                reach[k] = int(px // TILE)
                break
    return peak, rise, reach

PEAK, RISE, REACH = jump_profile(1180.0)
WEAK_PEAK, WEAK_RISE, WEAK_REACH = jump_profile(1180.0 / 1.5)

TOP_GAP = {1: 200, 2: 910, 3: 1620}
SIDE_GAP = {1: 140, 2: 460, 3: 940}
SIDE_STAND = {1: 5, 2: 13, 3: 25}

SOLID_CODES = set(range(1, 29)) - {5, 6, 7}


def wall_rects(top, right, down, left):
    rects = []
    if down == 0:
        rects.append((0, 1040, 1920, 40))
    else:
        p = TOP_GAP[down]
        rects += [(0, 1040, p, 40), (p + 75, 1040, 1845 - p, 40)]
    if top == 0:
        rects.append((0, 0, 1920, 40))
    else:
        p = TOP_GAP[top]
        rects += [(0, 0, p, 40), (p + 100, 0, 1820 - p, 40), (p - 20, 120, 140, 40)]
    for side, x, lx in ((left, 0, 40), (right, 1880, 1800)):
        if side == 0:
            rects.append((x, 0, 40, 1060))
        else:
            q = SIDE_GAP[side]
            rects += [(x, 0, 40, q), (x, q + 100, 40, 960 - q)]
            if side in (1, 2):
                rects.append((lx, q + 100, 80, 40))
    return rects


def room_cells(grid, exits):
    solid = [[False] * GH for _ in range(GW)]
    liquid = [[False] * GH for _ in range(GW)]
    for r in range(1, ROWS + 1):
        for c in range(1, COLS + 1):
            code = grid[r][c]
            if code in SOLID_CODES:
                solid[c][r] = True
            elif 29 <= code <= 124:
                liquid[c][r] = True
    for (x, y, w, h) in wall_rects(*exits):
        for c in range(max(0, x // TILE), min(GW, (x + w + TILE - 1) // TILE)):
            for r in range(max(0, y // TILE), min(GH, (y + h + TILE - 1) // TILE)):
                solid[c][r] = True
    return solid, liquid


class Room:
    def __init__(self, grid, exits):
        self.solid, self.liquid = room_cells(grid, exits)
        self.exits = exits

    def free(self, c, r):
        return 0 <= c < GW and 0 <= r < GH and not self.solid[c][r] and not self.liquid[c][r]

    def stand(self, c, r):
        return 1 <= c <= COLS and 1 <= r <= ROWS and self.free(c, r) and self.free(c, r - 1) and self.solid[c][r + 1]

    def fall(self, c, r):
        """Where a body dropping down column c from row r ends: a stand,
        'down' when it leaves through the floor, None in a liquid."""
        while True:
            if r + 1 >= GH:
                return None
            if r + 1 == GH - 1 and self.free(c, r + 1):
                return 'down'
            if self.solid[c][r + 1]:
                return (c, r) if self.free(c, r - 1) else None
            if self.liquid[c][r + 1]:
                return None
            r += 1

    def land(self, out, c, r, stands):
        """Adds where a step into column c at row r ends: there when it
        stands, else where it falls to."""
        if stands:
            out.append((c, r))
        else:
            end = self.fall(c, r)
            if end:
                out.append(end)

    def moves(self, c, r):
        out = []
        for d in (-1, 1):
            n = c + d
            if n == 0 and self.free(0, r) and self.free(0, r - 1):
                out.append('left')
            if n == GW - 1 and self.free(n, r) and self.free(n, r - 1):
                out.append('right')
            if 1 <= n <= COLS and self.free(n, r) and self.free(n, r - 1):
                self.land(out, n, r, self.solid[n][r + 1])
        weak = r >= 2 and self.solid[c][r - 2]
        rise, reach = (WEAK_RISE, WEAK_REACH) if weak else (RISE, REACH)
        peak = WEAK_PEAK if weak else PEAK
        # Out through a gap in the ceiling.
        if all(self.free(c, rr) for rr in range(0, r + 1)) and TILE * r - 2 <= peak - 4:
            out.append('top')
        for k in range(1, rise + 1):
            t = r - k
            if t < 1 or not self.free(c, t - 1) or not self.free(c, t):
                break
            for dc in range(-reach[k], reach[k] + 1):
                n = c + dc
                if dc == 0 or not (1 <= n <= COLS):
                    continue
                step = 1 if dc > 0 else -1
                if not all(self.free(cc, t) and self.free(cc, t - 1) for cc in range(c, n + step, step)):
                    continue
                self.land(out, n, t, self.stand(n, t))
        for dc in range(-reach[0], reach[0] + 1):
            n = c + dc
            if dc == 0 or not (1 <= n <= COLS):
                continue
            step = 1 if dc > 0 else -1
            if not all(self.free(cc, r) and self.free(cc, r - 1) for cc in range(c, n + step, step)):
                continue
            self.land(out, n, r, self.solid[n][r + 1])
        return out

    def entry(self, side, pos):
        """Where the heroine comes in through a door."""
        if side == 'top':
            # dropped in under the gap, where she left the room above
            return self.fall((TOP_GAP[pos] + 57) // TILE, 1)
        if side == 'down':
            # standing beside the floor gap, where she jumped out below
            col = (TOP_GAP[pos] - 30) // TILE
            return (col, ROWS) if self.stand(col, ROWS) else None
        row = SIDE_STAND[pos]
        col = 1 if side == 'left' else COLS
        return (col, row) if self.stand(col, row) else None

    def reached(self, start):
        seen = {start}
        todo = [start]
        while todo:
            here = todo.pop()
            if isinstance(here, str):
                continue
            for nxt in self.moves(*here):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen


SIDES = ('top', 'right', 'down', 'left')


def combos(pattern):
    sides = [s for s, bit in zip(SIDES, pattern) if bit == '1']
    result = [{}]
    for s in sides:
        result = [dict(c, **{s: p}) for c in result for p in (1, 2, 3)]
    return result


def marker_fits(grid, exits, marker):
    c, r = marker
    x, y = TILE * c, TILE * r - 28
    box = (x, y, 78, 64)
    rects = wall_rects(*exits)
    for rr in range(1, ROWS + 1):
        for cc in range(1, COLS + 1):
            code = grid[rr][cc]
            if code in SOLID_CODES or code == 7 or 29 <= code <= 124:
                rects.append((TILE * cc, TILE * rr, TILE, TILE))
    for (rx, ry, rw, rh) in rects:
        if box[0] <= rx + rw and rx <= box[0] + box[2] and box[1] <= ry + rh and ry <= box[1] + box[3]:
            return False
    return True


def playable(grid, pattern, combo_list=None):
    for combo in combo_list or combos(pattern):
        exits = tuple(combo.get(s, 0) for s in SIDES)
        room = Room(grid, exits)
        for a, apos in combo.items():
            start = room.entry(a, apos)
            if start is None:
                return False
            seen = room.reached(start)
            for b in combo:
                if b == a:
                    continue
                if b in ('left', 'right'):
                    target = b
                elif b == 'top':
                    target = 'top'
                else:
                    target = 'down'
                if target not in seen:
                    return False
        for marker in markers(grid):
            if not marker_fits(grid, exits, marker):
                return False
        # What a marker holds must be in reach: the object, or for a lock
        # the place in front of it.
        firstEntry = next(iter(combo.items()))
        seen = room.reached(room.entry(*firstEntry))
        for (c, r) in markers(grid):
            code = grid[r][c]
            spots = [(c, r), (c + 1, r)] if code == 5 else [(c - 1, r)]
            if code == 5 and exit_behind_lock(grid):
                continue
            if not any(spot in seen for spot in spots):
                return False
    return True


def exit_behind_lock(grid):
    return any(6 in row for row in grid)


def markers(grid):
    found = []
    for r in range(1, ROWS + 1):
        for c in range(1, COLS + 1):
            if grid[r][c] in (5, 6) and (c == 1 or grid[r][c - 1] != grid[r][c]):
                found.append((c, r))
    return found


# ------------------------------------------------------------------ layout

def empty_grid():
    return [[0] * (COLS + 2) for _ in range(ROWS + 2)]


def keep_clear(pattern):
    """Cells the doors need free for every position."""
    cells = set()
    top, right, down, left = (bit == '1' for bit in pattern)
    if top:
        for p in TOP_GAP.values():
            c0 = (p - 20) // TILE
            for c in range(c0 - 1, c0 + 5):
                for r in range(1, 4):
                    cells.add((c, r))
    if down:
        for p in TOP_GAP.values():
            c0 = p // TILE
            for c in range(c0 - 3, c0 + 3):
                for r in range(22, 26):
                    cells.add((c, r))
    for side, cols in ((left, (1, 2, 3)), (right, (COLS - 2, COLS - 1, COLS))):
        if side:
            for row in SIDE_STAND.values():
                for c in cols:
                    for r in range(row - 3, row + 2):
                        cells.add((c, r))
    return cells


SOLID_KINDS = [1, 2, 3, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24]


def lattice(rng, grid, clear, kind):
    rows = [23, 20, 17, 14, 11, 8, 5]
    shift = rng.randint(0, 4)
    period = rng.choice([9, 10, 10, 11])
    width = rng.choice([3, 4, 4, 5, 6])
    for i, r in enumerate(rows):
        start = (3 if i % 2 == 0 else 3 + period // 2) + shift - 2
        for c0 in range(start, COLS + 1, period):
            w = width + rng.choice([0, 0, 1, -1])
            row = r - rng.choice([0, 0, 0, 1])
            for c in range(c0, c0 + w):
                if 1 <= c <= COLS and (c, row) not in clear:
                    grid[row][c] = kind


def place(grid, cells, code, clear):
    for (c, r) in cells:
        if not (1 <= c <= COLS and 1 <= r <= ROWS) or (c, r) in clear:
            return False
    for (c, r) in cells:
        grid[r][c] = code
    return True


def features(rng, kind):
    """Candidate changes: (cells, code) lists tried one at a time."""
    kinds = {
        'floor': rng.choice([13, 14, 15]),
        'column': rng.choice([17, 18, 19]),
        'ceiling': rng.choice([9, 10, 11]),
        'plain': kind,
    }
    out = []
    for _ in range(70):
        roll = rng.random()
        if roll < 0.14:
            # a raised step or block on the floor
            c = rng.randint(2, COLS - 4)
            w = rng.randint(2, 6)
            h = rng.choice([1, 1, 2])
            out.append(('add', [(cc, rr) for cc in range(c, c + w) for rr in range(ROWS - h + 1, ROWS + 1)], kinds['floor']))
        elif roll < 0.34:
            # a pool between two kerbs
            c = rng.randint(3, COLS - 6)
            w = rng.randint(2, 3)
            liquid = rng.choice([29, 29, 30, 31, 37, 38, 41, 44])
            kerb = [(c - 1, ROWS), (c + w, ROWS)]
            pool = [(cc, ROWS) for cc in range(c, c + w)]
            out.append(('pool', kerb, pool, liquid, kinds['floor']))
        elif roll < 0.47:
            # a floating ledge
            c = rng.randint(2, COLS - 3)
            r = rng.randint(6, 22)
            w = rng.randint(2, 5)
            out.append(('add', [(cc, r) for cc in range(c, c + w)], kinds['plain']))
        elif roll < 0.56:
            # a column rising from a ledge or the floor, short enough to climb
            c = rng.randint(3, COLS - 3)
            h = rng.randint(1, 2)
            out.append(('column', c, h, kinds['column']))
        elif roll < 0.66:
            # a pillar hanging from the ceiling
            c = rng.randint(2, COLS - 2)
            h = rng.randint(1, 3)
            out.append(('add', [(c, rr) for rr in range(1, h + 1)], kinds['ceiling']))
        elif roll < 0.80:
            # take a ledge away
            out.append(('remove', rng.randint(1, COLS), rng.randint(2, ROWS - 1)))
        else:
            out.append(('cave', rng.randint(2, COLS - 4), rng.randint(2, 22), rng.choice([21, 22, 23, 24])))
    return out


def apply(grid, change, clear):
    kind = change[0]
    if kind == 'add':
        return place(grid, change[1], change[2], clear)
    if kind == 'pool':
        _, kerb, pool, liquid, floor = change
        if any(grid[r][c] for (c, r) in kerb + pool):
            return False
        return place(grid, kerb, floor, clear) and place(grid, pool, liquid, clear)
    if kind == 'column':
        _, c, h, code = change
        # stands on whatever is below the first free run from the floor up
        r = ROWS
        while r > 1 and grid[r][c] != 0:
            r -= 1
        return place(grid, [(c, rr) for rr in range(r - h + 1, r + 1)], code, clear)
    if kind == 'remove':
        _, c, r = change
        code = grid[r][c]
        if code == 0 or code >= 125:
            return False
        cells = []
        cc = c
        while cc >= 1 and grid[r][cc] == code:
            cc -= 1
        cc += 1
        while cc <= COLS and grid[r][cc] == code:
            cells.append((cc, r))
            cc += 1
        for (x, y) in cells:
            grid[y][x] = 0
        return True
    if kind == 'cave':
        _, c, r, code = change
        return place(grid, [(c, r), (c + 1, r)], code, clear)
    return False


def decorate(rng, grid, clear):
    """Rear details: ground ones on free cells over a support, roof ones
    under the ceiling or a ledge. They do not collide."""
    for r in range(1, ROWS + 1):
        for c in range(1, COLS + 1):
            if grid[r][c] != 0 or (c, r) in clear:
                continue
            below = grid[r + 1][c] if r < ROWS else 1
            above = grid[r - 1][c] if r > 1 else 1
            solid_below = below in SOLID_CODES
            solid_above = above in SOLID_CODES
            if solid_below and rng.random() < 0.09:
                grid[r][c] = 125 + rng.randrange(28)
            elif solid_above and rng.random() < 0.08:
                grid[r][c] = 201 + rng.randrange(17)


def solid_runs(grid, rows):
    """Each run of one solid code along the given rows: (row, first column,
    column after it)."""
    for r in rows:
        c = 1
        while c <= COLS:
            code = grid[r][c]
            if code not in SOLID_CODES:
                c += 1
                continue
            start = c
            while c <= COLS and grid[r][c] == code:
                c += 1
            yield r, start, c


def free_spots(grid):
    """Roughly the spots where the game will put objects and blocks: one
    every 70 pixels along each solid run of two tiles or more, where a
    78 x 64 box above it is clear."""
    def blocked(c, r):
        if not (1 <= c <= COLS and 1 <= r <= ROWS):
            return True
        code = grid[r][c]
        return code in SOLID_CODES or code == 7 or 29 <= code <= 124
    count = 0
    for r, start, end in solid_runs(grid, range(2, ROWS + 1)):
        width = TILE * (end - start)
        if width <= 64:
            continue
        x = TILE * start
        while x < TILE * start + width - 70:
            cols = range(x // TILE, (x + 78) // TILE + 1)
            if not any(blocked(cc, rr) for cc in cols for rr in (r - 2, r - 1)):
                count += 1
            x += 70
    return count


SPOT_TARGET = 30


def thin_out(rng, grid, pattern, clear):
    """Takes ledges away while the room stays playable, until it holds about
    as many free spots as a room should (they become blocks and enemies)."""
    runs = list(solid_runs(grid, range(2, ROWS - 1)))
    rng.shuffle(runs)
    for (r, start, end) in runs:
        if free_spots(grid) <= SPOT_TARGET:
            break
        if any((c, r) in clear for c in range(start, end)):
            continue
        trial = [row[:] for row in grid]
        for c in range(start, end):
            trial[r][c] = 0
        if playable(trial, pattern, sample_combos(pattern, rng)):
            grid = trial
    return grid


def sample_combos(pattern, rng, count=6):
    all_combos = combos(pattern)
    if len(all_combos) <= count:
        return all_combos
    picked = [c for c in all_combos if len(set(c.values())) == 1]
    rest = [c for c in all_combos if c not in picked]
    rng.shuffle(rest)
    return picked + rest[: max(0, count - len(picked))]


def design(pattern, seed, special=None):
    rng = random.Random(seed)
    while True:
        grid = empty_grid()
        clear = keep_clear(pattern)
        base_kind = rng.choice([1, 1, 2, 3])
        lattice(rng, grid, clear, base_kind)
        if special:
            special(grid, clear)
        if not playable(grid, pattern):
            continue
        for change in features(rng, base_kind):
            trial = [row[:] for row in grid]
            if not apply(trial, change, clear):
                continue
            if playable(trial, pattern, sample_combos(pattern, rng)):
                grid = trial
        grid = thin_out(rng, grid, pattern, clear)
        if not playable(grid, pattern):
            continue
        decorated = [row[:] for row in grid]
        decorate(rng, decorated, clear)
        if markers(decorated) == markers(grid) and playable(decorated, pattern):
            return decorated
        return grid


def exit_room(grid, clear):
    # The castle exit behind its lock, in front of the door drawn at the
    # right of the background: a chamber under a roof, entered only through
    # the low passage that the lock block fills.
    for c in range(41, COLS + 1):
        for r in range(12, ROWS + 1):
            grid[r][c] = 0
            clear.add((c, r))
    for c in range(43, COLS + 1):
        grid[13][c] = 9
    for r in range(14, 24):
        grid[r][43] = 17
    grid[ROWS][43] = 6
    grid[ROWS][45] = 5


def temple_vertical(grid, clear):
    # The key on a raised altar in the middle of the shrine.
    for c in range(20, 28):
        grid[15][c] = 13
    for c in range(20, 28):
        for r in range(12, 15):
            grid[r][c] = 0
    grid[14][23] = 5
    for c in range(19, 29):
        for r in range(11, 16):
            clear.add((c, r))


def temple_horizontal(grid, clear):
    for c in range(19, 29):
        grid[ROWS][c] = 13
    for c in range(21, 27):
        grid[ROWS - 1][c] = 14
    for c in range(19, 29):
        for r in range(19, ROWS - 1):
            grid[r][c] = 0
    grid[ROWS - 2][23] = 5
    for c in range(18, 30):
        for r in range(18, ROWS + 1):
            clear.add((c, r))


def write(path, grid):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = []
    for r in range(1, ROWS + 1):
        lines.append(','.join(str(grid[r][c]) for c in range(1, COLS + 1)))
    with open(path, 'w', newline='\n') as out:
        out.write(',\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', 'Data', 'maps', 'prefabRooms'))
    parser.add_argument('--only', default=None)
    parser.add_argument('--count', type=int, default=4)
    args = parser.parse_args()
    patterns = [format(n, '04b') for n in range(1, 16)]
    for pattern in patterns:
        if args.only and pattern != args.only:
            continue
        for k in range(1, args.count + 1):
            grid = design(pattern, int(pattern, 2) * 1000 + k)
            write(os.path.join(args.out, 'Generic_rooms', pattern, 'generic_room_%s_%d.CSV' % (pattern, k)), grid)
            print('generic', pattern, k, flush=True)
    if not args.only or args.only == 'special':
        write(os.path.join(args.out, 'Exit_rooms', '1010', 'exit_room_1010_1.CSV'), design('1010', 7001, exit_room))
        write(os.path.join(args.out, 'Temple_rooms', '1010', 'temple_room_1010_1.CSV'), design('1010', 7002, temple_vertical))
        write(os.path.join(args.out, 'Temple_rooms', '0101', 'temple_room_0101_1.CSV'), design('0101', 7003, temple_horizontal))
        print('special rooms', flush=True)




def show(path):
    with open(path) as f:
        rows = [[int(v) for v in line.strip().rstrip(',').split(',')] for line in f if line.strip()]
    for row in rows:
        print(''.join('.' if v == 0 else '#' if v in SOLID_CODES else '~' if 29 <= v <= 124 else
                      'o' if v == 5 else 'L' if v == 6 else 'd' if v >= 125 else '+' for v in row))


if __name__ == '__main__':
    import sys
    if len(sys.argv) > 2 and sys.argv[1] == '--show':
        show(sys.argv[2])
    else:
        main()
