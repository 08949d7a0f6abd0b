import { beforeAll, describe, expect, it } from 'vitest';
import { readdirSync } from 'node:fs';
import type { SupabaseClient } from '@supabase/supabase-js';
import { bruto, cliente, obter, pastaDe, url, usuarioNovo } from './helpers';

let c: SupabaseClient;
let loja = '';

// A store of our own, so that the bucket's policies (first folder = the store id) let us in.
beforeAll(async () => {
  ({ c } = await usuarioNovo());
  const slug = `loja-${Date.now()}-${Math.floor(Math.random() * 1e6)}`;
  const r = await c.rpc('criar_loja', { p_nome: 'Loja Teste', p_slug: slug, p_telefone: '11999998888' });
  if (r.error) throw new Error(r.error.message);
  loja = r.data as string;
});

const bucket = () => c.storage.from('ordem-fotos');
const bytes = (n: number, fill = 7) => new Uint8Array(n).fill(fill);

describe('upload and signed URLs', () => {
  it('uploads a Blob (multipart) and serves it back through a signed URL with a space and an accent', async () => {
    const path = `${loja}/ordem 1/foto á.jpg`;
    const blob = new Blob([bytes(1000, 42)], { type: 'image/jpeg' });
    const up = await bucket().upload(path, blob, { contentType: 'image/png' });
    expect(up.error).toBeNull();
    expect(up.data).toMatchObject({ path, fullPath: `ordem-fotos/${path}` });
    const signed = await bucket().createSignedUrl(path, 3600);
    expect(signed.error).toBeNull();
    expect(signed.data!.signedUrl.startsWith(`${url()}/storage/v1/object/sign/ordem-fotos/`)).toBe(true);
    const got = await fetch(signed.data!.signedUrl); // no key, no Authorization
    expect(got.status).toBe(200);
    expect(got.headers.get('content-type')).toBe('image/jpeg'); // the Blob's type wins over contentType
    expect(new Uint8Array(await got.arrayBuffer())).toEqual(bytes(1000, 42));
    const part = await fetch(signed.data!.signedUrl, { headers: { range: 'bytes=10-19' } });
    expect(part.status).toBe(206);
    expect(part.headers.get('content-range')).toBe('bytes 10-19/1000');
    const dl = await bucket().createSignedUrl(path, 60, { download: 'foto.jpg' });
    expect((await fetch(dl.data!.signedUrl)).headers.get('content-disposition')).toContain('attachment; filename=foto.jpg');
  });

  it('uploads raw bytes with a content type, refuses a duplicate, allows upsert', async () => {
    const path = `${loja}/assinatura.png`;
    expect((await bucket().upload(path, bytes(10).buffer, { contentType: 'image/png' })).error).toBeNull();
    const dup = await bucket().upload(path, bytes(10).buffer, { contentType: 'image/png' });
    expect(dup.error).toMatchObject({ status: 400, statusCode: '409', message: 'The resource already exists' });
    expect((await bucket().upload(path, bytes(20, 1).buffer, { contentType: 'image/png', upsert: true })).error).toBeNull();
    const s = await bucket().createSignedUrl(path, 3600);
    const got = await fetch(s.data!.signedUrl);
    expect(got.headers.get('content-type')).toBe('image/png');
    expect(new Uint8Array(await got.arrayBuffer())).toEqual(bytes(20, 1));
  });

  it('refuses an upload to another store folder', async () => {
    const r = await bucket().upload('00000000-0000-0000-0000-000000000000/x.jpg', bytes(5).buffer, { contentType: 'image/jpeg' });
    expect(r.data).toBeNull();
    expect(r.error).toMatchObject({ statusCode: '403', message: 'new row violates row-level security policy for table "objects"' });
  });

  // The client and fetch clean dot segments and double slashes; encoded slashes reach the server.
  it.each([
    ['a .. segment', (l: string) => `${l}%2F..%2F..%2Fx.jpg`],
    ['an empty segment', (l: string) => `${l}%2F%2Fx.jpg`],
    ['a control character', (l: string) => `${l}%2Fa%0Ab.jpg`],
  ])('refuses an object name with %s', async (_caso, path) => {
    const { data } = await c.auth.getSession();
    const r = await bruto(`/storage/v1/object/ordem-fotos/${path(loja)}`, {
      method: 'POST',
      headers: { authorization: `Bearer ${data.session!.access_token}`, 'content-type': 'image/jpeg' },
      body: bytes(5),
    });
    expect(r.status).toBe(400);
    expect(await r.json()).toMatchObject({ statusCode: '400', code: 'InvalidKey' });
  });

  it('refuses an object over the size limit and anonymous uploads', async () => {
    const big = await bucket().upload(`${loja}/grande.jpg`, bytes(1024 * 1024 + 1).buffer, { contentType: 'image/jpeg' });
    expect(big.error).toMatchObject({ statusCode: '413' });
    const anon = await cliente().storage.from('ordem-fotos').upload(`${loja}/anon.jpg`, bytes(5).buffer);
    expect(anon.error).toMatchObject({ statusCode: '403' });
    const nobucket = await c.storage.from('nao-existe').upload(`${loja}/x.jpg`, bytes(5).buffer);
    expect(nobucket.error).toMatchObject({ statusCode: '404', message: 'Bucket not found' });
  });

  it('signs a list in order, with an error for missing objects', async () => {
    await bucket().upload(`${loja}/a.jpg`, bytes(3).buffer, { contentType: 'image/jpeg' });
    const r = await bucket().createSignedUrls([`${loja}/a.jpg`, `${loja}/nao.jpg`], 3600);
    expect(r.error).toBeNull();
    expect(r.data![0]).toMatchObject({ path: `${loja}/a.jpg`, error: null });
    expect(obter(r.data?.[0], 'first signed entry').signedUrl).toContain('token=');
    expect(r.data![1]).toMatchObject({ path: `${loja}/nao.jpg`, signedUrl: null, error: 'Either the object does not exist or you do not have access to it' });
    const single = await bucket().createSignedUrl(`${loja}/nao.jpg`, 3600);
    expect(single.error).toMatchObject({ statusCode: '404', message: 'Object not found' });
  });

  it('a signed URL is bound to its path and its signature', async () => {
    await bucket().upload(`${loja}/b.jpg`, bytes(3).buffer, { contentType: 'image/jpeg' });
    const s = await bucket().createSignedUrl(`${loja}/b.jpg`, 3600);
    const other = s.data!.signedUrl.replace('/b.jpg?', '/a.jpg?');
    const r1 = await fetch(other);
    expect(r1.status).toBe(400);
    expect(await r1.json()).toMatchObject({ statusCode: '400', error: 'InvalidSignature' });
    const tampered = s.data!.signedUrl.slice(0, -3) + (s.data!.signedUrl.endsWith('AAA') ? 'BBB' : 'AAA');
    const r2 = await fetch(tampered);
    expect(r2.status).toBe(400);
    expect(await r2.json()).toMatchObject({ error: 'InvalidJWT' });
    // An access token is not a download token, and the other way round.
    const { data: sess } = await c.auth.getSession();
    expect((await fetch(s.data!.signedUrl.replace(/token=.*/, `token=${sess.session!.access_token}`))).status).toBe(400);
    const token = new URL(s.data!.signedUrl).searchParams.get('token')!;
    const asBearer = await fetch(`${url()}/rest/v1/p_notas?select=id`, {
      headers: { apikey: 'sb_publishable_kelvoraLocal_0123456789abcdefgh', authorization: `Bearer ${token}` },
    });
    expect(asBearer.status).toBe(401);
  });
});

describe('removal', () => {
  it('removes the listed objects, their bytes and their signed URLs; unknown names are skipped', async () => {
    const path = `${loja}/remover.jpg`;
    await bucket().upload(path, bytes(4).buffer, { contentType: 'image/jpeg' });
    const s = await bucket().createSignedUrl(path, 3600);
    const before = readdirSync(pastaDe('main', 'storage')).length;
    const r = await bucket().remove([path, `${loja}/nunca-existiu.jpg`]);
    expect(r.error).toBeNull();
    expect(r.data).toHaveLength(1);
    expect(r.data![0]).toMatchObject({ name: path, bucket_id: 'ordem-fotos' });
    expect(readdirSync(pastaDe('main', 'storage')).length).toBe(before - 1);
    const got = await fetch(s.data!.signedUrl);
    expect(got.status).toBe(400);
    expect(await got.json()).toMatchObject({ statusCode: '404', message: 'Object not found' });
    expect((await bucket().remove([])).data).toEqual([]);
  });
});
