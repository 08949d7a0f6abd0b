/** Build setting: the public tracking site. */
export const BASE_ACOMPANHAMENTO: string = (import.meta.env.VITE_TRACKING_URL ?? '').trim();
