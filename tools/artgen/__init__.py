"""Art generator modules for Nightgrab (standard library only); run tools/gen_art.py."""
