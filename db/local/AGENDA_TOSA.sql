-- Local file AGENDA_TOSA: the grooming book of the store and the clinic diary.

-- ===== Grooming book =====

-- ===== Clinic diary =====
