/** Build settings: the public tracking site, and WhatsApp's click-to-chat service. */
export const BASE_ACOMPANHAMENTO: string = (import.meta.env.VITE_TRACKING_URL ?? '').trim();
export const BASE_WHATSAPP = 'https://wa.me';
