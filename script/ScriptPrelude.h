#pragma once

// The helpers every effect script sees, in JavaScript, run before the script
// in the same engine. The function takes the global object, the seed and the
// texts of its errors, installs random (also as Math.random), noise,
// previous, sin, cos, abs, floor, sqrt and PI, puts bounds on the built-ins
// that could take gigabytes in one step, and returns what the runner itself
// calls: ledFrame(led, t) (the 8 bytes of one frame made by led) and
// setPrevious(bytes).
//
// random() is mulberry32 over 32-bit integer arithmetic (Math.imul), so a
// seed gives the same numbers on every machine; noise() is value noise on the
// integer lattice, hashed with the seed, smoothed (3t² − 2t³) and blended
// between the eight corners: 0 to 1, continuous, equal at equal points.

namespace dover {

inline constexpr char ScriptPrelude[] = R"JS(
(function (global, seed, tooLarge) {
    'use strict';
    var state = seed >>> 0;
    function random() {
        state = (state + 0x6D2B79F5) | 0;
        var r = Math.imul(state ^ (state >>> 15), 1 | state);
        r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
        return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
    }
    function corner(x, y, z) {
        var h = Math.imul(x, 374761393) ^ Math.imul(y, 668265263) ^
                Math.imul(z, 1274126177) ^ Math.imul(seed | 0, 1103515245);
        h = Math.imul(h ^ (h >>> 13), 1274126177);
        return ((h ^ (h >>> 16)) >>> 0) / 4294967295;
    }
    function fade(t) { return t * t * (3 - 2 * t); }
    function mix(a, b, t) { return a + (b - a) * t; }
    function noise(x, y, z) {
        x = +x || 0; y = +y || 0; z = +z || 0;
        var xi = Math.floor(x), yi = Math.floor(y), zi = Math.floor(z);
        var u = fade(x - xi), v = fade(y - yi), w = fade(z - zi);
        xi |= 0; yi |= 0; zi |= 0;
        return mix(mix(mix(corner(xi, yi, zi), corner(xi + 1, yi, zi), u),
                       mix(corner(xi, yi + 1, zi), corner(xi + 1, yi + 1, zi), u), v),
                   mix(mix(corner(xi, yi, zi + 1), corner(xi + 1, yi, zi + 1), u),
                       mix(corner(xi, yi + 1, zi + 1), corner(xi + 1, yi + 1, zi + 1), u), v),
                   w);
    }
    var last = [0, 0, 0, 0, 0, 0, 0, 0];
    function previous(x, y, z) {
        x = Math.floor(x); y = Math.floor(y); z = Math.floor(z);
        if (!(x >= 0 && x < 4 && y >= 0 && y < 4 && z >= 0 && z < 4)) {
            return false;
        }
        var n = 16 * (3 - y) + 4 * z + x;
        return ((last[n >> 3] >> (n & 7)) & 1) === 1;
    }

    // Bounds on the built-ins that make a large array or string in one step,
    // where the watchdog could not stop them part way.
    var most = 1 << 24;
    function bound(n) {
        if (+n > most) {
            throw new RangeError(tooLarge.replace('%1', String(n)).replace('%2', String(most)));
        }
    }
    var NativeArray = global.Array;
    global.Array = new Proxy(NativeArray, {
        construct: function (target, args) { if (args.length === 1) bound(args[0]); return Reflect.construct(target, args); },
        apply: function (target, self, args) { if (args.length === 1) bound(args[0]); return Reflect.apply(target, self, args); }
    });
    function guardThis(owner, name) {
        var native = owner[name];
        Object.defineProperty(owner, name, { configurable: true, writable: true, value: function () {
            bound(this.length); return native.apply(this, arguments);
        }});
    }
    ['fill', 'join', 'toString', 'toLocaleString', 'map', 'slice', 'concat', 'flat', 'sort', 'reverse',
     'copyWithin', 'splice'].forEach(function (name) { guardThis(NativeArray.prototype, name); });
    var nativeFrom = NativeArray.from;
    NativeArray.from = function (source) { if (source) bound(source.length); return nativeFrom.apply(this, arguments); };
    var nativeRepeat = String.prototype.repeat;
    String.prototype.repeat = function (count) { bound(String(this).length * count); return nativeRepeat.call(this, count); };
    ['padStart', 'padEnd'].forEach(function (name) {
        var native = String.prototype[name];
        String.prototype[name] = function (size) { bound(size); return native.apply(this, arguments); };
    });
    var nativeStringify = JSON.stringify;
    JSON.stringify = function (value) { if (value) bound(value.length); return nativeStringify.apply(this, arguments); };
    ['ArrayBuffer', 'SharedArrayBuffer', 'Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array',
     'Uint16Array', 'Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array'].forEach(function (name) {
        var native = global[name];
        if (native === undefined) return;
        global[name] = new Proxy(native, {
            construct: function (target, args) { if (typeof args[0] === 'number') bound(args[0]); return Reflect.construct(target, args); }
        });
    });

    Math.random = random;
    global.random = random;
    global.noise = noise;
    global.previous = previous;
    global.sin = Math.sin;
    global.cos = Math.cos;
    global.abs = Math.abs;
    global.floor = Math.floor;
    global.sqrt = Math.sqrt;
    global.PI = Math.PI;
    return {
        setPrevious: function (bytes) { last = bytes; },
        ledFrame: function (led, t) {
            var b = [0, 0, 0, 0, 0, 0, 0, 0];
            for (var y = 0; y < 4; y++) {
                for (var z = 0; z < 4; z++) {
                    for (var x = 0; x < 4; x++) {
                        if (led(x, y, z, t)) {
                            var n = 16 * (3 - y) + 4 * z + x;
                            b[n >> 3] |= 1 << (n & 7);
                        }
                    }
                }
            }
            return b;
        }
    };
})
)JS";

} // namespace dover
